/*
 * Edits a scene file as text, so that formatting outside the changed places survives. Parsing
 * gives each JsonValue its begin and end as byte offsets, and object paths such as "A/B" lead to
 * the values to change. rewriteObjects turns the edits into splices over those offsets and applies
 * them only when all have been resolved, so a failure leaves out untouched. rewritePositions turns
 * positions into such edits, while appendObjects inserts its entries directly.
 */
#include "session/SceneFileEdit.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <tuple>

namespace dustup {

namespace {

// Among siblings with the same name the first wins, so a path reaches no later one. Entries that
// are not objects or have no text as their name are passed over.
const JsonValue* namedIn(const JsonValue* list, std::string_view name) {
    if (!list || !list->isArray()) return nullptr;
    for (const JsonValue& o : list->items) {
        const JsonValue* n = o.get("name");
        if (o.isObject() && n && n->isString() && n->text == name) return &o;
    }
    return nullptr;
}

// Replaces the bytes from begin up to, but not including, end; when the two are equal, text is
// just inserted. The offsets refer to the text as it was parsed.
struct Splice {
    std::size_t begin, end;
    std::string text;
};

// The list that holds the object at `path`: the file's "objects" or its parent's "children".
const JsonValue* listHolding(const JsonValue& scene, const std::string& path) {
    // For "A/B/C" this is the "children" list of "A/B".
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return scene.get("objects");
    const JsonValue* parent = objectInFile(scene, path.substr(0, slash));
    return parent ? parent->get("children") : nullptr;
}

// The bytes that take the entry `object` out of `list`: up to the next entry's start, or from
// the end of the one before.
Splice removal(const JsonValue& list, const JsonValue& object) {
    // The index comes from the address, so object must be an element of this very list and not a
    // copy.
    const auto at = static_cast<std::size_t>(&object - list.items.data());
    // A comma has to go with the entry: taking b out of "[a, b, c]" removes "b, ", and taking out
    // c removes ", c".
    if (at + 1 < list.items.size()) return {object.begin, list.items[at + 1].begin, ""};
    if (at > 0) return {list.items[at - 1].end, object.end, ""};
    return {object.begin, object.end, ""};
}

bool parsed(const std::string& text, JsonValue& scene, std::string& error) {
    JsonError parseError;
    if (parseJson(text, scene, parseError)) return true;
    error = "line " + std::to_string(parseError.line) + ": " + parseError.message;
    return false;
}

bool inside(const std::string& path, const std::string& removed) {
    // The slash check keeps names with a common start apart: "A/B" is inside "A", but "AB" is not.
    return path == removed || (path.size() > removed.size() && path.compare(0, removed.size(), removed) == 0 &&
                               path[removed.size()] == '/');
}

// `key` given `value` in the JSON object `object`: over the old value, after the first member,
// or as the only one.
Splice memberSplice(const JsonValue& object, const std::string& key, const std::string& value) {
    // value goes in as it stands, so it must already be JSON text, with quotes around a string.
    if (const JsonValue* old = object.get(key)) return {old->begin, old->end, value};
    const std::string member = "\"" + key + "\": " + value;
    if (object.members.empty()) return {object.begin + 1, object.begin + 1, member};
    // Giving "y" the value 2 in {"name": "A", "x": 1} makes {"name": "A", "y": 2, "x": 1}.
    const std::size_t after = object.members.front().value.end;
    return {after, after, ", " + member};
}

// "{"f": 1, "g": true}" for the edits of one component.
std::string fieldsObject(const std::vector<const FieldEdit*>& edits) {
    std::string text = "{";
    // A size above 1 means a field already follows the brace, so a comma is needed.
    for (const FieldEdit* e : edits) text += (text.size() > 1 ? ", \"" : "\"") + e->field + "\": " + e->value;
    return text + "}";
}

// The entry of the `nth` component of `kind` in `list` (components, or an instance's overrides
// of the instance itself), or null.
const JsonValue* componentEntry(const JsonValue* list, const std::string& kind, int nth, bool overrides) {
    if (!list || !list->isArray()) return nullptr;
    for (const JsonValue& c : list->items) {
        const JsonValue* k = c.get("kind");
        const JsonValue* on = c.get("object");
        if (!k || !k->isString() || k->text != kind) continue;
        // An override whose "object" is a non-empty text is meant for something within the
        // instance, not for the instance itself.
        if (overrides && on && !(on->isString() && on->text.empty())) continue;
        // Only entries that match are counted, so nth 0 is the first of its kind wherever it
        // stands in the list.
        if (nth-- == 0) return &c;
    }
    return nullptr;
}

// The splices that write `edits`, all of one component of `object`.
bool componentSplices(const JsonValue& object, const std::vector<const FieldEdit*>& edits, std::vector<Splice>& splices,
                      std::string& error) {
    // The group must not be empty. Its edits share path, kind and nth, so the first can speak for
    // all.
    const FieldEdit& first = *edits.front();
    const bool instance = object.get("instance") != nullptr;
    if (instance && first.nth > 0) {
        error = first.path + ": only the first " + first.kind + " of a template's object can be written";
        return false;
    }
    const JsonValue* list = object.get(instance ? "overrides" : "components");
    const JsonValue* entry = componentEntry(list, first.kind, first.nth, instance);
    // An instance without an override for this component gets one below, but an ordinary object
    // must already list the component.
    if (!entry && !instance) {
        error = first.path + ": the file gives no " + first.kind + " there";
        return false;
    }
    if (entry) {
        const JsonValue* fields = entry->get("fields");
        if (!fields || !fields->isObject()) {
            // All edits go into one new "fields" member; a splice for each would write the key
            // several times.
            splices.push_back(memberSplice(*entry, "fields", fieldsObject(edits)));
            return true;
        }
        for (const FieldEdit* e : edits) splices.push_back(memberSplice(*fields, e->field, e->value));
        return true;
    }
    // The new override makes the whole list if there is none, goes right after the bracket of an
    // empty list, or follows the last entry.
    const std::string added = "{\"kind\": \"" + first.kind + "\", \"fields\": " + fieldsObject(edits) + "}";
    if (!list || !list->isArray())
        splices.push_back(memberSplice(object, "overrides", "[" + added + "]"));
    else if (list->items.empty())
        splices.push_back({list->begin + 1, list->begin + 1, added});
    else
        splices.push_back({list->items.back().end, list->items.back().end, ", " + added});
    return true;
}

bool splicesFor(const JsonValue& scene, const std::vector<ObjectEdit>& edits, std::vector<Splice>& splices,
                std::string& error) {
    for (const ObjectEdit& e : edits) {
        const JsonValue* object = objectInFile(scene, e.path);
        if (!object || object->members.empty()) {
            error = "no object '" + e.path + "' in the file";
            return false;
        }
        // An edit with an empty key removes its object. Edits at or below an object that another
        // edit removes are skipped, since their splices would fall within bytes that are going
        // away. The address check keeps a removal from cancelling itself.
        const bool underRemoved = std::any_of(edits.begin(), edits.end(), [&](const ObjectEdit& r) {
            return r.key.empty() && &r != &e && inside(e.path, r.path);
        });
        if (underRemoved) continue;
        if (e.key.empty()) {
            // The list cannot be null here, as objectInFile has just found the object in it.
            splices.push_back(removal(*listHolding(scene, e.path), *object));
        } else {
            splices.push_back(memberSplice(*object, e.key, e.value));
        }
    }
    return true;
}

bool fieldSplices(const JsonValue& scene, const std::vector<ObjectEdit>& removed, const std::vector<FieldEdit>& edits,
                  std::vector<Splice>& splices, std::string& error) {
    // One group of edits per component, so that a component without "fields" gets one.
    std::map<std::tuple<std::string, std::string, int>, std::vector<const FieldEdit*>> byComponent;
    for (const FieldEdit& e : edits) byComponent[{e.path, e.kind, e.nth}].push_back(&e);
    for (const auto& [component, group] : byComponent) {
        const std::string& path = std::get<0>(component);
        // Checked before the lookup, so field edits of a removed object are dropped without an
        // error.
        const bool gone = std::any_of(removed.begin(), removed.end(),
                                      [&](const ObjectEdit& r) { return r.key.empty() && inside(path, r.path); });
        if (gone) continue;
        const JsonValue* object = objectInFile(scene, path);
        if (!object) {
            error = "no object '" + path + "' in the file";
            return false;
        }
        if (!componentSplices(*object, group, splices, error)) return false;
    }
    return true;
}

}  // namespace

std::string shortestNumber(float v) {
    // Negative zero compares equal to 0, so it is replaced by the positive one.
    if (v == 0) v = 0;  // no "-0"
    char text[32];
    // Without a precision, to_chars gives the shortest text that reads back as the same float:
    // 0.1f becomes "0.1", not the longer digits of its double value.
    auto end = std::to_chars(text, text + sizeof text, v).ptr;
    return std::string(text, end);
}

const JsonValue* objectInFile(const JsonValue& scene, const std::string& path) {
    const JsonValue* list = scene.get("objects");
    const JsonValue* found = nullptr;
    std::size_t start = 0;
    // For "A/B" start is 0, then 2, then 4, which is past the size of 3 and ends the loop. An
    // empty path still makes one pass and looks for an empty name.
    while (start <= path.size()) {
        std::size_t slash = std::min(path.find('/', start), path.size());
        found = namedIn(list, std::string_view(path).substr(start, slash - start));
        if (!found) return nullptr;
        list = found->get("children");
        start = slash + 1;
    }
    return found;
}

// Gives the longest leading part of path that the file itself holds: for "A/B/C" with no C listed
// under B it is "A/B". Empty when even the first name is not there.
std::string editablePath(const JsonValue& scene, const std::string& path) {
    std::string best;
    for (std::size_t end = path.find('/');; end = path.find('/', end + 1)) {
        std::string start = path.substr(0, end);
        if (!objectInFile(scene, start)) break;
        best = start;
        if (end == std::string::npos) break;
    }
    return best;
}

bool rewriteObjects(const std::string& text, const std::vector<ObjectEdit>& edits, std::string& out, std::string& error,
                    const std::vector<FieldEdit>& fields) {
    JsonValue scene;
    if (!parsed(text, scene, error)) return false;
    std::vector<Splice> splices;
    if (!splicesFor(scene, edits, splices, error) || !fieldSplices(scene, edits, fields, splices, error)) return false;
    // From the end of the file back, so that each splice leaves the places of the others; of
    // those at one place the last made goes in first, so that the file has them in order.
    std::vector<std::size_t> order(splices.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // If two members are inserted at offset 10, the second goes in first and the first then pushes
    // it along, ending up before it.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return splices[a].begin != splices[b].begin ? splices[a].begin > splices[b].begin : a > b;
    });
    out = text;
    for (std::size_t i : order) out.replace(splices[i].begin, splices[i].end - splices[i].begin, splices[i].text);
    return true;
}

std::string positionValue(const JsonValue& scene, const PositionEdit& edit) {
    const JsonValue* object = objectInFile(scene, edit.path);
    const JsonValue* old = object ? object->get("position") : nullptr;
    // A z is written only where the file already gives three numbers; a missing or two-number
    // position becomes [x, y], and the edit's z is left out.
    const bool withZ = old && old->isArray() && old->items.size() == 3;
    const Vec3 p = edit.position;
    return "[" + shortestNumber(p.x) + ", " + shortestNumber(p.y) + (withZ ? ", " + shortestNumber(p.z) : "") + "]";
}

bool rewritePositions(const std::string& text, const std::vector<PositionEdit>& edits, std::string& out,
                      std::string& error) {
    JsonValue scene;
    if (!parsed(text, scene, error)) return false;
    std::vector<ObjectEdit> objectEdits;
    // An object that is not in the file still gets a value here; rewriteObjects then fails with
    // the error that names it.
    for (const PositionEdit& e : edits) objectEdits.push_back({e.path, "position", positionValue(scene, e)});
    return rewriteObjects(text, objectEdits, out, error);
}

bool appendObjects(const std::string& text, const std::vector<std::string>& entries, std::string& out,
                   std::string& error) {
    JsonValue scene;
    if (!parsed(text, scene, error)) return false;
    const JsonValue* list = scene.get("objects");
    if (!list || !list->isArray()) {
        error = "the file has no list of objects";
        return false;
    }
    std::string added, indent;
    std::size_t at = list->begin + 1;
    if (!list->items.empty()) {
        at = list->items.back().end;
        const std::size_t newline = text.rfind('\n', list->items.back().begin);
        const std::size_t lineStart = newline == std::string::npos ? 0 : newline + 1;
        // The new entries copy whatever stands before the last entry on its line. If that is more
        // than blanks, as in a list written on one line, a single space is used.
        indent = text.substr(lineStart, list->items.back().begin - lineStart);
        if (indent.find_first_not_of(" \t") != std::string::npos) indent = " ";  // not alone on its line
    }
    // Only the first entry of an empty list goes in without a comma. After an existing entry
    // indented by 4 spaces, each new one is preceded by a comma, a line break and 4 spaces.
    for (const std::string& entry : entries)
        added += (added.empty() && list->items.empty() ? "" : ",\n" + indent) + entry;
    out = text;
    out.insert(at, added);
    return true;
}

}  // namespace dustup
