/*
 * Builds object trees from level-data files and keeps what loaded, ready to be copied into a
 * world. LevelLoader gives each text to a FileBuild, which creates objects and components, sets
 * field values aside until the whole tree stands, then writes them and checks the required ones.
 * An instance calls back into the loader for its template, so reading nests, and counters in the
 * loader bound that. A file with a problem yields no tree; its problems carry the cause they
 * follow from, by which problemLines folds them together. buildScene makes the copies in a World.
 */
#include "platform/data/LevelData.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include "platform/base/FolderWalk.h"
#include "platform/base/TextFile.h"
#include "platform/core/Copy.h"
#include "platform/core/Kind.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/data/AssetStore.h"
#include "platform/data/FieldValue.h"
#include "platform/data/JsonText.h"
#include "platform/data/NameHint.h"

namespace dustup {

// The result is a key as well as a message: causeOf stores it as `cause`, and problemLines matches
// that against the texts of other problems. It must therefore depend on nothing but the problem's
// own fields.
std::string LevelProblem::text() const {
    // A problem of the whole file (it cannot be read, it is too large) names no line.
    std::string s = line > 0 ? file + ":" + std::to_string(line) + ": " : file + ": ";
    if (!path.empty()) s += path + ": ";
    return escapeControls(s + message);
}

std::vector<std::string> problemLines(const std::vector<LevelProblem>& problems) {
    // A broken template shows up in every file that uses it: each line is counted once.
    std::unordered_map<std::string, std::unordered_set<std::string>> following;  // by cause
    // This pass gathers the distinct follow-on problems under the text of what caused them. It has
    // to finish before the next one starts, since a follower may stand in the list before its
    // cause.
    for (const LevelProblem& p : problems)
        if (!p.cause.empty()) following[p.cause].insert(p.text());
    std::vector<std::string> lines;
    std::unordered_set<std::string> said;
    for (const LevelProblem& p : problems) {
        // Followers get no line of their own and appear only in the count behind their cause: two
        // instances of a broken template, on different lines of a scene, give one line ending in
        // "(2 problems follow from it)".
        if (!p.cause.empty()) continue;
        std::string line = p.text();
        if (!said.insert(line).second) continue;
        if (auto it = following.find(line); it != following.end()) {
            std::size_t n = it->second.size();
            line += " (" + std::to_string(n) + (n == 1 ? " problem follows" : " problems follow") + " from it)";
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

// One template file in the loader's map, entered before it is read. `value` exists from the start
// without a root, gets its root on success and has none after a failure, when `problems` holds
// what each later request is told again.
struct LevelLoader::TemplateEntry {
    enum class State { Loading, Loaded, Failed } state = State::Loading;
    std::shared_ptr<Template> value;
    std::vector<LevelProblem> problems;
};

namespace {

// Objects of one tree, template instances included (docs/limits.md).
constexpr int kMaxObjectDepth = 64;
// Problems told per file; a file with any loads nothing, so the first ones are enough.
constexpr std::size_t kMaxProblems = 100;

const char* const kObjectKeys[] = {"name",  "tag",        "active",   "position", "rotation",
                                   "scale", "components", "children", "instance", "overrides"};

// What a problem of a template's own (its first) makes of the problems that follow from it.
std::string causeOf(const std::vector<LevelProblem>& nested) {
    // A cause is passed on unchanged through a chain: if A uses B, B uses C and C has a bad line,
    // the problems this makes in B and in A both carry C's line, not each other's.
    if (nested.empty()) return {};
    return nested.front().cause.empty() ? nested.front().text() : nested.front().cause;
}

// Every object path of the tree under `o`, less its first `strip` letters, for a hint at a
// path that names none.
void hintPaths(const Object& o, NameHint& hint, std::size_t strip = 0) {
    // `strip` must not exceed the length of the path, or substr throws. The caller that strips
    // starts at a child, whose path is longer than what is cut.
    hint.consider(std::string_view(o.path()).substr(strip));
    for (const auto& c : o.children()) hintPaths(*c, hint, strip);
}

}  // namespace

// One file being read: its objects (outside every scene), the field values waiting for every
// object to exist, and its problems.
class LevelLoader::FileBuild : public ValueScope {
public:
    FileBuild(LevelLoader& loader, std::string shown, bool isTemplate)
        : loader_(loader), file_(std::move(shown)), isTemplate_(isTemplate) {}

    std::vector<std::shared_ptr<Object>> roots;
    std::vector<LevelProblem> problems;

    // Reads the whole document; roots are filled only when there is no problem.
    void read(const std::string& text) {
        // pending_ points into this document, so writeFields has to run before it goes out of
        // scope.
        JsonValue doc;
        JsonError error;
        if (!parseJson(text, doc, error)) return problem(error.line, "", error.message);
        if (!doc.isObject()) return problem(doc.line, "", "a level-data file is a JSON object");
        const char* top = isTemplate_ ? "object" : "objects";
        for (const auto& m : doc.members)
            if (m.key != top)
                problem(m.line, "",
                        std::string("unknown key '") + m.key + "' (a " + (isTemplate_ ? "template" : "scene") +
                            " file has only \"" + top + "\")");
        const JsonMember* body = doc.member(top);
        if (!body) return problem(doc.line, "", std::string("missing \"") + top + "\"");
        if (isTemplate_) {
            if (!body->value.isObject()) return problem(body->line, "", "\"object\" must be one object");
            buildObject(body->value, nullptr);
        } else {
            if (!body->value.isArray()) return problem(body->line, "", "\"objects\" must be a list of objects");
            for (const JsonValue& o : body->value.items) buildObject(o, nullptr);
        }
        writeFields();
        checkRequired();
        // Problems past the cap were counted without being stored: 103 of the file's own give 100
        // entries and then "and 3 more problems". Those passed on from templates are not in the
        // count.
        if (ownProblems_ > kMaxProblems)
            problems.push_back({file_, 0, "", "and " + std::to_string(ownProblems_ - kMaxProblems) + " more problems"});
        // Half-built trees are let go here, so a caller that sees a problem finds no roots to
        // take.
        if (!problems.empty()) release();
    }

    ~FileBuild() override { release(); }

    // References between the objects of a file may form loops: let go of them explicitly.
    void release() {
        // After a successful hand-over the caller has emptied `roots`, so the destructor's call
        // finds nothing to release.
        for (auto& r : roots) r->releaseTree();
        roots.clear();
    }

    // ValueScope: paths start at the file's top level.
    Object* object(std::string_view path) override {
        // `Canvas/PausePanel` splits into the root name `Canvas` and the rest, which find() looks
        // up below that root. A path without a slash names a root itself.
        auto slash = path.find('/');
        std::string_view first = path.substr(0, slash);
        for (const auto& r : roots) {
            if (r->name != first) continue;
            if (slash == std::string_view::npos) return r.get();
            if (Object* o = r->find(path.substr(slash + 1))) return o;
        }
        // Inside an instance whose template does not load: that template is the cause.
        for (const auto& [at, cause] : brokenInstances_)
            if (path.starts_with(at) && (path.size() == at.size() || path[at.size()] == '/')) followedCause_ = cause;
        // The answer is null either way, but a followedCause_ set above tells writeFields that the
        // trouble lies in a template. The slash test keeps `Gunner/Tip` from matching a broken
        // instance at `Gun`.
        return nullptr;
    }
    std::string objectHint(std::string_view path) override {
        if (!followedCause_.empty()) return {};
        NameHint hint(path);
        for (const auto& r : roots) hintPaths(*r, hint);
        return hint.text();
    }
    const char* where() const override { return isTemplate_ ? "the template" : "the scene"; }
    TemplateRef templateAt(std::string_view path, std::string& error) override {
        std::vector<LevelProblem> nested;
        // A template that is still being read comes back without a root and is accepted here,
        // since a field needs no more than the reference.
        TemplateRef t = loader_.templateFile(std::string(path), nested);
        if (!t) {
            error = templateFailure(std::string(path), nested, followedCause_);
            if (!followedCause_.empty()) problems.insert(problems.end(), nested.begin(), nested.end());
        }
        return t;
    }
    AssetStore& assets() override { return loader_.assets(); }

private:
    // One "fields" object waiting for writeFields. Neither pointer owns anything: the component
    // belongs to its object, the JSON to the document in read().
    struct PendingFields {
        Component* component;
        const JsonValue* fields;
    };
    // The first kMaxProblems of the file are told; the rest are counted.
    void problem(int line, const std::string& path, std::string message, std::string cause = {}) {
        if (ownProblems_++ < kMaxProblems)
            problems.push_back({file_, line, path, std::move(message), std::move(cause)});
    }

    // "template '...' does not load", with what it follows from in `cause`: the first of the
    // template's own problems, which are told too. A template file that is not there is the
    // problem of the file naming it (`cause` stays empty).
    std::string templateFailure(const std::string& file, const std::vector<LevelProblem>& nested, std::string& cause) {
        std::string message = "template '" + file + "' does not load";
        std::error_code ec;
        // A missing file shows itself as a single problem without a line, and a look at the folder
        // tells it from a file that exists but cannot be read. `ec` takes a failure of that look,
        // so exists() does not throw.
        if (nested.size() == 1 && nested.front().line == 0 &&
            !std::filesystem::exists(loader_.assets().root() / file, ec)) {
            // File names are compared, without their folders.
            NameHint hint(std::filesystem::path(file).stem().string());
            for (const std::string& t : loader_.templateFiles())
                hint.consider(std::filesystem::path(t).stem().string(), t);
            return message + ": there is no such file" + hint.text();
        }
        cause = causeOf(nested);
        return message;
    }

    static std::string pathOf(const Object* parent, const std::string& name) {
        return parent ? parent->path() + "/" + name : name;
    }

    // Transform, tag and active flag: the keys an object and an instance share.
    void applyCommon(const JsonValue& o, Object& obj) {
        const std::string path = obj.path();
        for (const auto& m : o.members) {
            const JsonValue& v = m.value;
            if (m.key == "tag") {
                if (!v.isString()) {
                    problem(m.line, path, std::string("tag: expected a text, got ") + v.describe());
                } else {
                    obj.tag = v.text;
                    if (!loader_.accepts(obj.tag))
                        problem(m.line, path, "unknown tag '" + v.text + "'" + loader_.tagHint(v.text));
                }
            } else if (m.key == "active") {
                if (!v.isBool())
                    problem(m.line, path, std::string("active: expected true or false, got ") + v.describe());
                else
                    obj.setActive(v.boolean);
            } else if (m.key == "position" || m.key == "scale") {
                // Two numbers are enough, so the third starts at its default: [2, 3] scales by (2,
                // 3, 1) or places at (2, 3, 0). On an instance this also replaces the z that came
                // from the template.
                float p[3] = {0, 0, m.key == "scale" ? 1.0f : 0.0f};
                std::string e = numbersWithin(v, 2, 3, -kLevelNumberLimit, kLevelNumberLimit, "[x, y] or [x, y, z]", p);
                if (!e.empty())
                    problem(m.line, path, m.key + ": " + e);
                else if (m.key == "position")
                    obj.transform.setLocalPosition({p[0], p[1], p[2]});
                else
                    obj.transform.setLocalScale({p[0], p[1], p[2]});
            } else if (m.key == "rotation") {
                // The message from numberWithin begins with the words replaced below, and its
                // range and "got" part are kept. A change to that wording has to be matched here,
                // or the cut falls in the wrong place.
                if (std::string e = numberWithin(v, -kLevelNumberLimit, kLevelNumberLimit); !e.empty())
                    problem(m.line, path,
                            "rotation: " + e.replace(0, std::string("expected a number").size(), "expected degrees"));
                else
                    obj.transform.setLocalRotation(Quat::aboutZ(static_cast<float>(v.number)));
            }
        }
    }

    // Paths name objects: siblings must have names of their own.
    bool nameIsFree(const Object* parent, const std::string& name, int line) {
        // Names are claimed per parent, with null standing for the top level. An object refused
        // here is not built, and neither is what lies under it.
        if (siblingNames_[parent].insert(name).second) return true;
        problem(line, pathOf(parent, name),
                "another object under " + (parent ? "'" + parent->path() + "'" : std::string("the top")) +
                    " has this name");
        return false;
    }

    // Counts the object itself, so a root has depth 1 and null has 0.
    static int depthOf(const Object* o) {
        int depth = 0;
        for (; o; o = o->parent()) ++depth;
        return depth;
    }
    // Levels of objects in a tree, its root included; without recursion.
    static int heightOf(const Object& root) {
        int height = 0;
        std::vector<std::pair<const Object*, int>> todo{{&root, 1}};
        while (!todo.empty()) {
            auto [o, level] = todo.back();
            todo.pop_back();
            height = std::max(height, level);
            for (const auto& c : o->children()) todo.push_back({c.get(), level + 1});
        }
        return height;
    }

    Object* makeObject(const std::string& name, Object* parent) {
        if (parent) return &parent->newChild(name);
        roots.push_back(makePooled<Object>(nullptr, name));
        return roots.back().get();
    }

    // Checks the object's form, then hands over to buildInstance or makes the object, its
    // components and, by recursion, its children. A problem with form, name or depth skips the
    // object with its children; an unknown key is noted and reading goes on, so one run can show
    // several problems.
    void buildObject(const JsonValue& o, Object* parent) {
        std::string at = parent ? parent->path() + "/" : "";
        if (!o.isObject())
            return problem(o.line, parent ? parent->path() : "",
                           std::string("expected an object, got ") + o.describe());
        // Objects being built nest through the templates their instances read, too: the count
        // runs across files, so that no chain of them can run the reader out of stack.
        if (loader_.nesting_ >= kMaxObjectDepth)
            return problem(o.line, parent ? parent->path() : "",
                           "objects nest more than " + std::to_string(kMaxObjectDepth) +
                               " deep (templates read for their instances included)");
        // Raised after the check, so 64 objects may be open at once. `leave` takes the count back
        // on each return below; without it a refused object would use up a level for the rest of
        // the loader's life.
        ++loader_.nesting_;
        struct Leave {
            int& nesting;
            ~Leave() { --nesting; }
        } leave{loader_.nesting_};
        const JsonMember* name = o.member("name");
        const JsonMember* instance = o.member("instance");
        if (!instance && !name) return problem(o.line, parent ? parent->path() : "", "an object needs a \"name\"");
        // A slash would split the name in two when object() looks up a path.
        if (name &&
            (!name->value.isString() || name->value.text.empty() || name->value.text.find('/') != std::string::npos))
            return problem(name->line, parent ? parent->path() : "", "name: expected a text without '/'");
        for (const auto& m : o.members) {
            bool known = false;
            for (const char* k : kObjectKeys) known = known || m.key == k;
            if (!known) problem(m.line, at + (name ? name->value.text : "?"), "an object has no key '" + m.key + "'");
        }
        if (instance) return buildInstance(o, *instance, name, parent);
        if (o.member("overrides"))
            problem(o.member("overrides")->line, at + name->value.text, "overrides belong to an \"instance\"");
        if (!nameIsFree(parent, name->value.text, name->line)) return;

        Object* obj = makeObject(name->value.text, parent);
        applyCommon(o, *obj);
        if (const JsonMember* comps = o.member("components")) {
            if (!comps->value.isArray())
                problem(comps->line, obj->path(), "components: expected a list");
            else
                for (const JsonValue& c : comps->value.items) buildComponent(c, *obj);
        }
        if (const JsonMember* children = o.member("children")) {
            if (!children->value.isArray())
                problem(children->line, obj->path(), "children: expected a list");
            else
                for (const JsonValue& c : children->value.items) buildObject(c, obj);
        }
    }

    void buildComponent(const JsonValue& c, Object& obj) {
        const std::string path = obj.path();
        if (!c.isObject()) return problem(c.line, path, std::string("a component is an object, got ") + c.describe());
        const JsonMember* kindName = c.member("kind");
        if (!kindName || !kindName->value.isString()) return problem(c.line, path, "a component needs a \"kind\"");
        const Kind* kind = Kind::find(kindName->value.text);
        if (!kind) {
            NameHint hint(kindName->value.text);
            for (const Kind* k : Kind::all()) hint.consider(k->name);
            return problem(kindName->line, path, "unknown component kind '" + kindName->value.text + "'" + hint.text());
        }
        auto made = kind->make();
        obj.addComponent(made, kind);
        // checkRequired reports a field that was not given at this line, as such a field has no
        // line of its own.
        declared_[made.get()] = kindName->line;
        for (const auto& m : c.members) {
            if (m.key == "kind") continue;
            // `enabled` refers to nothing else and is set at once, while `fields` may name objects
            // further down the file and goes to pending_.
            if (m.key == "enabled") {
                if (!m.value.isBool())
                    problem(m.line, path, kind->name + ".enabled: expected true or false");
                else
                    made->setEnabled(m.value.boolean);
            } else if (m.key == "fields") {
                if (!m.value.isObject())
                    problem(m.line, path, kind->name + ": fields: expected an object");
                else
                    pending_.push_back({made.get(), &m.value});
            } else {
                problem(m.line, path, "a component has no key '" + m.key + "' (fields go inside \"fields\")");
            }
        }
    }

    // Gets the template, copies its root under `parent`, then lays the instance's own name,
    // transform, tag and overrides over the copy. The changes go to the copy, so the next instance
    // starts from the template's own tree again.
    void buildInstance(const JsonValue& o, const JsonMember& instance, const JsonMember* name, Object* parent) {
        if (!instance.value.isString())
            return problem(instance.line, pathOf(parent, name ? name->value.text : "?"),
                           "instance: expected a template file path");
        std::vector<LevelProblem> nested;
        const std::string& file = instance.value.text;
        TemplateRef t = loader_.templateFile(file, nested);
        // Unnamed, the instance takes its template's name.
        std::string shownPath = pathOf(parent, name ? name->value.text : t && t->root ? t->root->name : file);
        for (const char* k : {"components", "children"})
            if (const JsonMember* m = o.member(k))
                problem(m->line, shownPath,
                        std::string("an instance takes its ") + k + " from its template; use \"overrides\"");
        // A template without a root is one whose reading has not finished, so this instance
        // stands, directly or through other templates, inside the template it names. There is no
        // tree to copy yet.
        if (t && !t->root) {
            return problem(instance.line, shownPath, "instances of template '" + file + "' form a loop");
        }
        if (!t) {
            std::string cause;
            std::string message = templateFailure(file, nested, cause);
            problem(instance.line, shownPath, message, cause);
            // An empty cause means that the template file is not there, which the message has
            // said. Otherwise the template's own problems are told too, and the path is remembered
            // so that references into the instance follow from the same cause.
            if (cause.empty()) return;
            problems.insert(problems.end(), nested.begin(), nested.end());
            brokenInstances_.push_back({shownPath, cause});
            return;
        }
        // The template's root name counts when the instance gives none, so two unnamed instances
        // of one template under the same parent collide, and the second is refused.
        if (!nameIsFree(parent, name ? name->value.text : t->root->name, name ? name->line : instance.line)) return;
        // Checked before copying, so a tree that is too deep is not made. Under a parent at depth
        // 60 a template of height 4 just fits, as 60 + 4 = 64; one of height 5 is refused.
        if ((parent ? depthOf(parent) : 0) + heightOf(*t->root) > kMaxObjectDepth)
            return problem(instance.line, shownPath,
                           "objects nest more than " + std::to_string(kMaxObjectDepth) +
                               " deep with this instance of template '" + file + "'");
        CopyMap map;
        std::shared_ptr<Object> copy = copyDetached(*t->root, parent, map);
        if (!parent) roots.push_back(copy);
        // The name is set before applyCommon and the overrides, since their messages use the path
        // of the copy.
        if (name) copy->name = name->value.text;
        // Copied components are not declared in this file, so a required field left empty in one
        // is reported at the "instance" line.
        for (const auto& [from, to] : map.components) declared_[to] = instance.line;
        applyCommon(o, *copy);
        const JsonMember* overrides = o.member("overrides");
        if (!overrides) return;
        applyOverrides(*overrides, *copy);
        // Overrides may add children, instances among them, so the height is measured again; the
        // first check saw the template's tree alone.
        if ((parent ? depthOf(parent) : 0) + heightOf(*copy) > kMaxObjectDepth)
            problem(overrides->line, shownPath,
                    "objects nest more than " + std::to_string(kMaxObjectDepth) +
                        " deep with the children this instance adds");
    }

    // "an enemy like this one, but faster": fields written over the template's own, and
    // components and children that this instance adds to the template's objects.
    void applyOverrides(const JsonMember& overrides, Object& root) {
        if (!overrides.value.isArray()) return problem(overrides.line, root.path(), "overrides: expected a list");
        for (const JsonValue& ov : overrides.value.items) {
            int forms = 0;
            // Each form present adds one. An entry with just "object" and "fields" counts 0, and
            // one with both "kind" and "children" counts 2; either is refused, and the rest of the
            // list is then not read.
            for (const char* k : {"kind", "components", "children"}) forms += ov.isObject() && ov.member(k);
            if (forms != 1)
                return problem(
                    ov.line, root.path(),
                    "an override is {\"object\": path in the instance, and \"kind\": kind with \"fields\": {...}, "
                    "or \"components\": [...], or \"children\": [...]}");
            for (const auto& m : ov.members)
                if (!isOverrideKey(m.key)) problem(m.line, root.path(), "an override has no key '" + m.key + "'");
            Object* obj = overrideTarget(ov, root);
            if (!obj) continue;
            if (const JsonMember* comps = ov.member("components"))
                addComponents(*comps, *obj);
            else if (const JsonMember* children = ov.member("children"))
                addChildren(ov, *children, *obj);
            else
                overrideComponent(ov, *obj);
        }
    }

    static bool isOverrideKey(const std::string& key) {
        for (const char* k : {"object", "kind", "fields", "enabled", "components", "children", "before"})
            if (key == k) return true;
        return false;
    }

    // The object of the instance that an override names; null with a problem when there is none.
    Object* overrideTarget(const JsonValue& ov, Object& root) {
        const JsonValue* target = ov.get("object");
        // No "object", or an empty one, means the root of the instance.
        if (!target) return &root;
        if (!target->isString()) {
            problem(ov.line, root.path(), "an override's object is a path inside the instance");
            return nullptr;
        }
        Object* obj = target->text.empty() ? &root : root.find(target->text);
        if (!obj) {
            // Paths in the instance start below its root.
            NameHint hint(target->text);
            // For an instance at `Boss` the path `Boss/Gun` loses 4 + 1 letters and becomes `Gun`,
            // the form in which an override names it.
            for (const auto& c : root.children()) hintPaths(*c, hint, root.path().size() + 1);
            problem(target->line, root.path(), "no object '" + target->text + "' in the instance" + hint.text());
        }
        return obj;
    }

    void overrideComponent(const JsonValue& ov, Object& obj) {
        const JsonMember* kindName = ov.member("kind");
        if (!kindName->value.isString()) return problem(kindName->line, obj.path(), "kind: expected a kind name");
        if (const JsonMember* before = ov.member("before"))
            problem(before->line, obj.path(), "\"before\" places added \"children\"");
        // Takes derived kinds too. With several matching components on the object, the first is
        // the one changed.
        Component* c = componentOfKind(obj, kindName->value.text);
        if (!c) return problem(kindName->line, obj.path(), "the template gives no " + kindName->value.text + " here");
        if (const JsonMember* en = ov.member("enabled")) {
            if (!en->value.isBool())
                problem(en->line, obj.path(), kindName->value.text + ".enabled: expected true or false");
            else
                c->setEnabled(en->value.boolean);
        }
        // These join the same queue as other fields, so when two overrides give the same field,
        // the one further down the file is written last and stays.
        if (const JsonMember* fields = ov.member("fields")) {
            if (!fields->value.isObject())
                problem(fields->line, obj.path(), "fields: expected an object");
            else
                pending_.push_back({c, &fields->value});
        }
    }

    // Added after the object's own components, as a scene's own are read.
    void addComponents(const JsonMember& comps, Object& obj) {
        if (!comps.value.isArray()) return problem(comps.line, obj.path(), "components: expected a list");
        for (const JsonValue& c : comps.value.items) buildComponent(c, obj);
    }

    // Added after the object's own children, or in order before the child named by "before".
    void addChildren(const JsonValue& ov, const JsonMember& children, Object& obj) {
        if (!children.value.isArray()) return problem(children.line, obj.path(), "children: expected a list");
        std::size_t place = obj.children().size();
        if (const JsonMember* before = ov.member("before")) {
            if (!before->value.isString())
                return problem(before->line, obj.path(),
                               std::string("before: expected a child's name, got ") + before->value.describe());
            auto& own = obj.children();
            auto it =
                std::find_if(own.begin(), own.end(), [&](const auto& c) { return c->name == before->value.text; });
            if (it == own.end()) {
                NameHint hint(before->value.text);
                for (const auto& c : own) hint.consider(c->name);
                return problem(before->line, obj.path(),
                               "before: no child '" + before->value.text + "' here" + hint.text());
            }
            place = static_cast<std::size_t>(it - own.begin());
        }
        auto& taken = siblingNames_[&obj];
        // The template's children came by copying and did not pass nameIsFree, so their names are
        // claimed here; otherwise an added child could take the name of an existing one.
        for (const auto& c : obj.children()) taken.insert(c->name);
        std::size_t first = obj.children().size();
        for (const JsonValue& c : children.value.items) buildObject(c, &obj);
        // The new children were appended at the end and now move forward one by one. With A, B, C
        // present, "before" naming B and X, Y added, `place` is 1 and then 2, which gives A, X, Y,
        // B, C. Without "before" each is told the index it already has.
        for (std::size_t i = first; i < obj.children().size(); ++i) obj.children()[i]->setSiblingIndex(place++);
    }

    // Once every object exists, so that references may point anywhere in the file.
    void writeFields() {
        for (const PendingFields& p : pending_) {
            const Kind& kind = *p.component->kind();
            const std::string path = p.component->object().path();
            for (const auto& m : p.fields->members) {
                const FieldInfo* f = kind.field(m.key);
                if (!f) {
                    NameHint hint(m.key);
                    for (const FieldInfo& known : kind.fields) hint.consider(known.name);
                    problem(m.line, path, kind.name + " has no field '" + m.key + "'" + hint.text());
                    continue;
                }
                // object() and templateAt set this during a write, so it is cleared for each
                // value; a cause left over would be pinned on the next field.
                followedCause_.clear();
                if (std::string e = writeField(*f, *p.component, m.value, *this); !e.empty()) {
                    // Kept for checkRequired: the field may still be empty after this failure, and
                    // its "must be given" should then follow from the same cause and not count as
                    // a separate problem.
                    if (!followedCause_.empty()) followedFields_[{p.component, f}] = followedCause_;
                    problem(m.line, path, kind.name + "." + m.key + ": " + e, followedCause_);
                }
            }
        }
    }

    void checkRequired() {
        for (const auto& r : roots) checkRequired(*r);
    }
    // A template goes through this check when its own file is read, so a required field left for
    // the instances to give is already a problem there.
    void checkRequired(const Object& o) {
        for (const auto& c : o.components())
            for (const FieldInfo& f : c->kind()->fields)
                if (f.required && fieldIsEmpty(f, *c)) {
                    auto followed = followedFields_.find({c.get(), &f});
                    problem(declared_[c.get()], o.path(), c->kind()->name + "." + f.name + " must be given",
                            followed == followedFields_.end() ? std::string() : followed->second);
                }
        for (const auto& child : o.children()) checkRequired(*child);
    }

    LevelLoader& loader_;
    std::string file_;
    bool isTemplate_;
    std::size_t ownProblems_ = 0;
    std::vector<PendingFields> pending_;
    std::unordered_map<const Component*, int> declared_;  // line of each component's declaration
    std::unordered_map<const Object*, std::unordered_set<std::string>> siblingNames_;  // by parent
    // Instances whose template does not load, by path, with the cause each follows from.
    std::vector<std::pair<std::string, std::string>> brokenInstances_;
    std::string followedCause_;  // of the value being written, when it follows from another
    std::map<std::pair<const Component*, const FieldInfo*>, std::string> followedFields_;
};

// Objects of a scene may hold one another through their fields, so dropping `roots` alone could
// leave loops alive.
StagedScene::~StagedScene() {
    for (auto& r : roots) r->releaseTree();
}

LevelLoader::LevelLoader(AssetStore& assets) : assets_(assets) {}
// A template whose objects name it (a gun whose shot spawns another such gun) holds itself:
// when the loader goes, the trees of the templates that nothing outside the loader holds any
// longer are let go, so that such loops are freed too.
LevelLoader::~LevelLoader() {
    // The kept scenes can hold templates through their objects. They go first, or those references
    // would look like holders from outside.
    scenes_.clear();
    std::unordered_map<const Template*, long> inside;  // holders among the templates' own objects
    std::unordered_map<const Template*, std::vector<const Template*>> names;  // the templates each one names
    auto note = [&](const Template* from, const TemplateRef& t) {
        if (!t) return;
        // A template named twice counts twice, as each field is a holder of its own in
        // use_count().
        ++inside[t.get()];
        names[from].push_back(t.get());
    };
    for (const auto& [file, entry] : templates_) {
        const Template* t = entry->value.get();
        if (!t->root) continue;
        std::vector<const Object*> todo{t->root.get()};
        while (!todo.empty()) {
            const Object* o = todo.back();
            todo.pop_back();
            for (const auto& c : o->components())
                for (const FieldInfo& f : c->kind()->fields) {
                    if (f.type == FieldType::Template) note(t, *static_cast<const TemplateRef*>(f.at(*c)));
                    if (f.type == FieldType::TemplateList)
                        for (const auto& x : *static_cast<const std::vector<TemplateRef>*>(f.at(*c))) note(t, x);
                }
            for (const auto& child : o->children()) todo.push_back(child.get());
        }
    }
    // Held from outside: more holders than this map and the templates' own objects.
    std::unordered_set<const Template*> kept;
    std::vector<const Template*> todo;
    // The 1 is the entry's own reference. A template named once by its own object and held by
    // nothing else has a use count of 2, which is not more than 1 + 1, so it is not kept; one more
    // holder makes 3 and keeps it.
    for (const auto& [file, entry] : templates_)
        if (entry->value.use_count() > 1 + inside[entry->value.get()]) todo.push_back(entry->value.get());
    // Being kept spreads along the names, because the objects of a kept template still need the
    // templates they name. A failed insert means the template was seen already, which ends loops.
    while (!todo.empty()) {
        const Template* t = todo.back();
        todo.pop_back();
        if (!kept.insert(t).second) continue;
        for (const Template* n : names[t]) todo.push_back(n);
    }
    // The choice of what to keep is complete before the first release, since releasing a tree
    // drops references and would change the use counts it rests on.
    for (const auto& [file, entry] : templates_)
        if (entry->value->root && !kept.count(entry->value.get())) entry->value->root->releaseTree();
}

bool LevelLoader::accepts(const Tag& tag) const {
    return knownTags_.empty() || std::find(knownTags_.begin(), knownTags_.end(), tag) != knownTags_.end();
}

std::string LevelLoader::tagHint(const std::string& tag) const {
    NameHint hint(tag);
    for (const Tag& t : knownTags_) hint.consider(t.name());
    return hint.text();
}

const std::vector<std::string>& LevelLoader::templateFiles() {
    if (templateFiles_) return *templateFiles_;
    // Set before the walk, so that a folder without templates is remembered as an empty list and
    // not walked again.
    templateFiles_.emplace();
    // For name hints only: what cannot be read is left out.
    walkFolder(assets_.root() / "templates", {.file = [this](const std::filesystem::path& relative) {
                   if (relative.extension() == ".json")
                       templateFiles_->push_back((std::filesystem::path("templates") / relative).generic_string());
               }});
    std::sort(templateFiles_->begin(), templateFiles_->end());
    return *templateFiles_;
}

std::string LevelLoader::shownName(const std::string& contentPath) const {
    return (assets_.root() / contentPath).generic_string();
}

StagedSceneRef LevelLoader::sceneFromText(const std::string& text, const std::string& name,
                                          std::vector<LevelProblem>& problems) {
    FileBuild build(*this, name, false);
    build.read(text);
    if (!build.problems.empty()) {
        problems.insert(problems.end(), build.problems.begin(), build.problems.end());
        return nullptr;
    }
    auto scene = std::make_shared<StagedScene>();
    scene->file = name;
    scene->roots = std::move(build.roots);
    // Emptied by hand, so that the destructor of `build` has no trees left to release under their
    // new owner.
    build.roots.clear();
    return scene;
}

// The result is not entered in templates_, so a text that names its own file makes the loader read
// that file separately.
TemplateRef LevelLoader::templateFromText(const std::string& text, const std::string& name,
                                          std::vector<LevelProblem>& problems) {
    FileBuild build(*this, name, true);
    ++loadingDepth_;
    build.read(text);
    --loadingDepth_;
    if (!build.problems.empty()) {
        problems.insert(problems.end(), build.problems.begin(), build.problems.end());
        return nullptr;
    }
    auto t = std::make_shared<Template>();
    t->name = name;
    t->root = std::move(build.roots.front());
    // The pointer left in the list is null after the move, and release() would call through it;
    // clearing the list prevents that.
    build.roots.clear();
    return t;
}

bool LevelLoader::readFile(const std::string& file, const char* what, std::string& text,
                           std::vector<LevelProblem>& problems) const {
    std::string error;
    if (assets_.read(file, what, text, error)) return true;
    // Outside content/: named by the path as written; unreadable: by the file, with why.
    if (error.rfind("cannot read", 0) == 0) {
        // Keeps the part from the colon on: "cannot read template 'x': denied" becomes "cannot
        // read the file: denied", as the file's name stands in front already.
        auto why = error.find("': ");
        problems.push_back(
            {shownName(file), 0, "", "cannot read the file" + (why == std::string::npos ? "" : error.substr(why + 1))});
    } else {
        problems.push_back({file, 0, "", std::string(what) + " path is outside content/"});
    }
    return false;
}

StagedSceneRef LevelLoader::scene(const std::string& file, std::vector<LevelProblem>& problems) {
    // Scenes that loaded are kept by path. One that failed is read again at the next call, unlike
    // a template, whose failure is stored.
    if (auto it = scenes_.find(file); it != scenes_.end()) return it->second;
    std::string text;
    if (!readFile(file, "scene", text, problems)) return nullptr;
    StagedSceneRef s = sceneFromText(text, shownName(file), problems);
    if (s) scenes_[file] = s;
    return s;
}

TemplateRef LevelLoader::templateFile(const std::string& file, std::vector<LevelProblem>& problems) {
    auto it = templates_.find(file);
    if (it != templates_.end()) {
        const TemplateEntry& e = *it->second;
        if (e.state == TemplateEntry::State::Failed) {
            problems.insert(problems.end(), e.problems.begin(), e.problems.end());
            return nullptr;
        }
        // While loading, the template is handed out with no object yet: fields may name it
        // (a gun whose shot spawns another gun), instances may not.
        return e.value;
    }
    auto entry = std::make_shared<TemplateEntry>();
    entry->value = std::make_shared<Template>();
    entry->value->name = file;
    // Entered before the file is read, so a template that names itself finds this entry in the
    // Loading state instead of starting the same read again without end.
    templates_[file] = entry;

    // Each template read while another is being read nests the reading one level deeper.
    std::string text;
    if (loadingDepth_ >= kMaxTemplateDepth) {
        entry->problems.push_back({shownName(file), 0, "",
                                   "templates nest more than " + std::to_string(kMaxTemplateDepth) +
                                       " deep (each naming the next) when this one is reached"});
    } else if (readFile(file, "template", text, entry->problems)) {
        ++loadingDepth_;
        FileBuild build(*this, shownName(file), true);
        build.read(text);
        entry->problems = std::move(build.problems);
        if (entry->problems.empty()) {
            // The root goes into the Template that may already have been handed out, so references
            // taken during the load see the finished tree.
            entry->value->root = std::move(build.roots.front());
            build.roots.clear();
        }
        --loadingDepth_;
    }
    if (!entry->problems.empty()) {
        entry->state = TemplateEntry::State::Failed;
        problems.insert(problems.end(), entry->problems.begin(), entry->problems.end());
        return nullptr;
    }
    entry->state = TemplateEntry::State::Loaded;
    return entry->value;
}

// Reads the file by its own path and keeps none of the objects built from it. Templates it names
// still come from the content folder and stay in the loader.
std::vector<LevelProblem> LevelLoader::check(const std::filesystem::path& file) {
    std::vector<LevelProblem> problems;
    std::string text;
    std::string shown = file.generic_string();
    std::string why;
    if (!readTextFile(file, text, why)) {
        problems.push_back({shown, 0, "", "cannot read the file: " + why});
        return problems;
    }
    // A template file has "object" at its top; anything else is read as a scene.
    bool isTemplate = false;
    {
        JsonValue doc;  // let go before the file is read again below
        JsonError error;
        // A text that does not parse is taken as a scene, and reading it as one then reports the
        // error. One with both "object" and "objects" is read as a scene too, and is told of the
        // unknown key.
        isTemplate = parseJson(text, doc, error) && doc.isObject() && doc.get("object") && !doc.get("objects");
    }
    if (isTemplate)
        templateFromText(text, shown, problems);
    else
        sceneFromText(text, shown, problems);
    return problems;
}

std::vector<Object*> buildScene(const StagedScene& scene, World& world) {
    std::vector<const Object*> sources;
    for (const auto& r : scene.roots) sources.push_back(r.get());
    CopyMap map;
    std::vector<Object*> made = copyTrees(world, sources, map);
    // create() is called only once every tree has been copied, so the first call already has the
    // copies of the later ones in place.
    for (Object* o : made) world.create(*o);
    return made;
}

}  // namespace dustup
