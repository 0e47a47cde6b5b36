#include "tools/Scenario.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <ostream>
#include <vector>

#include "platform/base/TextFile.h"
#include "platform/core/Input.h"
#include "platform/core/Object.h"
#include "platform/data/FieldValue.h"
#include "platform/data/JsonText.h"
#include "platform/media/AudioSource.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Widget.h"
#include "session/GameSession.h"

namespace dustup {

namespace {

using nlohmann::json;

constexpr double kDefaultTolerance = 1e-4;
constexpr int kTapFinger = 9;  // a finger of its own, so taps leave held fingers alone

// Values written by a scenario name the objects of the running scene.
class RunningScope : public ValueScope {
public:
    explicit RunningScope(GameSession& s) : session_(s) {}
    Object* object(std::string_view path) override { return session_.world().find(path); }
    const char* where() const override { return "the scene"; }
    TemplateRef templateAt(std::string_view path, std::string& error) override {
        std::vector<LevelProblem> problems;
        TemplateRef t = session_.levels().templateFile(std::string(path), problems);
        if (!t) error = "template '" + std::string(path) + "' does not load";
        return t;
    }
    AssetStore& assets() override { return session_.assets(); }

private:
    GameSession& session_;
};

bool matches(const json& actual, const json& expected, double tolerance) {
    if (actual.is_number() && expected.is_number())
        return std::fabs(actual.get<double>() - expected.get<double>()) <= tolerance;
    if (actual.is_array() && expected.is_array()) {
        if (actual.size() != expected.size()) return false;
        for (std::size_t i = 0; i < actual.size(); ++i)
            if (!matches(actual[i], expected[i], tolerance)) return false;
        return true;
    }
    if (actual.is_object() && expected.is_object()) {
        if (actual.size() != expected.size()) return false;
        for (auto it = expected.begin(); it != expected.end(); ++it)
            if (!actual.contains(it.key()) || !matches(actual[it.key()], it.value(), tolerance)) return false;
        return true;
    }
    return actual == expected;
}

class Runner {
public:
    Runner(std::string file, std::ostream& out, std::ostream& err, const ScenarioHooks& hooks)
        : file_(std::move(file)), out_(out), err_(err), hooks_(hooks) {}

    int run(const JsonValue& doc, const std::filesystem::path& contentRoot) {
        if (!doc.isObject()) return broken(doc.line, "a scenario is a JSON object");
        for (const auto& m : doc.members)
            if (m.key != "start" && m.key != "seed" && m.key != "frameTime" && m.key != "stepLength" &&
                m.key != "screen" && m.key != "signedIn" && m.key != "ads" && m.key != "steps")
                return broken(m.line, "a scenario has no key '" + m.key + "'");
        const JsonValue* start = doc.get("start");
        const JsonValue* steps = doc.get("steps");
        if (!start || !(start->isString() || (start->isNumber() && start->integral)))
            return broken(doc.line, "\"start\" must be a build index or a scene file");
        if (!steps || !steps->isArray()) return broken(doc.line, "\"steps\" must be a list");

        std::string adsProblem;
        std::vector<LevelProblem> problems;
        session_ = GameSession::open(contentRoot, problems, [&](Settings& s) {
            // Written over the settings' own "ads" block: what it leaves out stays as there.
            if (const JsonValue* v = doc.get("ads")) readAdsSettings(toJson(*v), s.world.ads, s.localAds, adsProblem);
            if (const JsonValue* v = doc.get("seed"); v && v->isNumber()) s.world.seed = static_cast<std::uint32_t>(v->number);
            if (const JsonValue* v = doc.get("frameTime"); v && v->isNumber()) s.world.headlessFrameTime = static_cast<float>(v->number);
            if (const JsonValue* v = doc.get("stepLength"); v && v->isNumber()) s.world.stepLength = static_cast<float>(v->number);
            if (const JsonValue* v = doc.get("signedIn"); v && v->isBool()) s.services.signedIn = v->boolean;
            if (const JsonValue* v = doc.get("screen"); v && v->isArray() && v->items.size() == 2) {
                s.world.screen.width = static_cast<int>(v->items[0].number);
                s.world.screen.height = static_cast<int>(v->items[1].number);
            }
        });
        if (!session_) return contentBroken(problems);
        if (!adsProblem.empty()) return broken(doc.get("ads")->line, "ads: " + adsProblem);
        bool started = hooks_.startScene ? session_->startScene(*hooks_.startScene, problems)
                       : start->isString() ? session_->startSceneFile(start->text, problems)
                                           : session_->startScene(static_cast<int>(start->number), problems);
        if (!started) return contentBroken(problems);
        if (hooks_.started) hooks_.started(*session_);

        for (std::size_t i = 0; i < steps->items.size() && !stopped_; ++i) {
            step_ = static_cast<int>(i);
            if (int code = runStep(steps->items[i]); code != 0) return code;
        }
        return 0;
    }

    int broken(int line, const std::string& message) {
        err_ << file_ << ":" << line << ": " << message << "\n";
        return 2;
    }

private:
    int contentBroken(const std::vector<LevelProblem>& problems) {
        for (const auto& p : problems) err_ << p.text() << "\n";
        return 2;
    }

    World& world() { return session_->world(); }

    // Frame by frame: the "always" watches are checked after each, and a hook may end the run.
    int runFrames(int count) {
        for (int i = 0; i < count && !stopped_; ++i) {
            session_->runFrames(1);
            if (hooks_.frameDone) stopped_ = !hooks_.frameDone();
            for (Track& t : tracks_) noteTracked(t);
            if (int failed = checkWatches(); failed != 0) return failed;
        }
        return 0;
    }

    Object* objectAt(const JsonValue& v, int line, int& code) {
        if (!v.isString()) {
            code = broken(line, "expected an object path");
            return nullptr;
        }
        Object* o = world().find(v.text);
        if (!o) code = broken(line, "no object '" + v.text + "' in the scene");
        return o;
    }

    Component* componentAt(const JsonValue& target, int& code) {
        const JsonValue* path = target.get("object");
        const JsonValue* kind = target.get("kind");
        if (!path || !kind || !kind->isString()) {
            code = broken(target.line, "needs \"object\" and \"kind\"");
            return nullptr;
        }
        Object* o = objectAt(*path, target.line, code);
        if (!o) return nullptr;
        Component* c = componentOfKind(*o, kind->text);
        if (!c) code = broken(target.line, "'" + path->text + "' has no " + kind->text);
        return c;
    }

    const FieldInfo* fieldOf(Component& c, const JsonValue& target, int& code) {
        const JsonValue* name = target.get("field");
        if (!name || !name->isString()) {
            code = broken(target.line, "needs \"field\"");
            return nullptr;
        }
        const FieldInfo* f = c.kind()->field(name->text);
        if (!f) code = broken(target.line, c.kind()->name + " has no field '" + name->text + "'");
        return f;
    }

    bool screenPoint(const JsonValue& target, Vec2& out, int& code) {
        const JsonValue* screen = target.get("screen");
        const JsonValue* at = target.get("world");
        const JsonValue* p = screen ? screen : at;
        if (!p || !p->isArray() || p->items.size() != 2 || !p->items[0].isNumber() || !p->items[1].isNumber()) {
            code = broken(target.line, "needs \"screen\": [x, y] in pixels or \"world\": [x, y]");
            return false;
        }
        Vec3 v{static_cast<float>(p->items[0].number), static_cast<float>(p->items[1].number), 0};
        if (at) {
            Camera* cam = world().mainCamera();
            if (!cam) {
                code = broken(target.line, "a world point needs a camera in the scene");
                return false;
            }
            v = cam->worldToScreen(v);
        }
        out = {v.x, v.y};
        return true;
    }

    int finger(const JsonValue& target) {
        const JsonValue* f = target.get("finger");
        return f && f->isNumber() ? static_cast<int>(f->number) : 0;
    }

    int runStep(const JsonValue& st) {
        if (!st.isObject() || st.members.empty()) return broken(st.line, "a step is an object such as {\"frames\": 1}");
        const JsonMember& action = st.members.front();
        const JsonValue& v = action.value;
        int code = 0;
        const std::string& a = action.key;
        if (a != "observe" && a != "always" && st.members.size() > 1)
            return broken(st.members[1].line, "one action per step; '" + st.members[1].key + "' belongs to an observe step");
        if (a == "frames" || a == "seconds") {
            if (!v.isNumber() || v.number < 0) return broken(action.line, a + ": expected a count");
            int n = a == "frames" ? static_cast<int>(v.number)
                                  : static_cast<int>(std::lround(v.number / world().settings().headlessFrameTime));
            if (int failed = runFrames(n); failed != 0) return failed;
        } else if (a == "press") {
            Object* o = objectAt(v, action.line, code);
            if (!o) return code;
            Ref<Button> b = o->getComponent<Button>();
            if (b.empty()) return broken(action.line, "'" + v.text + "' has no Button");
            // A tap on a button that is off or not interactable does nothing, as on the screen.
            bool pressed = b->activeAndEnabled() && b->interactable;
            if (pressed) b->press();
            print({{"step", step_}, {"press", v.text}, {"pressed", pressed}});
        } else if (a == "call") {
            Component* c = componentAt(v, code);
            if (!c) return code;
            const JsonValue* op = v.get("operation");
            const auto* fn = op && op->isString() ? c->kind()->operation(op->text) : nullptr;
            if (!fn) return broken(action.line, c->kind()->name + " has no operation " + (op ? "'" + op->text + "'" : "given"));
            (*fn)(*c);
        } else if (a == "set") {
            Component* c = componentAt(v, code);
            if (!c) return code;
            const FieldInfo* f = fieldOf(*c, v, code);
            if (!f) return code;
            const JsonValue* value = v.get("value");
            if (!value) return broken(action.line, "set needs \"value\"");
            RunningScope scope(*session_);
            if (std::string e = writeField(*f, *c, *value, scope); !e.empty())
                return broken(value->line, c->kind()->name + "." + f->name + ": " + e);
        } else if (a == "joystick") {
            Object* o = objectAt(v.get("object") ? *v.get("object") : JsonValue{}, action.line, code);
            if (!o) return code;
            Ref<Joystick> j = o->getComponent<Joystick>();
            if (j.empty()) return broken(action.line, "'" + o->path() + "' has no Joystick");
            const JsonValue* h = v.get("horizontal");
            const JsonValue* ve = v.get("vertical");
            j->setAxes(h && h->isNumber() ? static_cast<float>(h->number) : 0,
                       ve && ve->isNumber() ? static_cast<float>(ve->number) : 0);
        } else if (a == "fingerDown" || a == "fingerMove") {
            Vec2 p;
            if (!screenPoint(v, p, code)) return code;
            if (a == "fingerDown") world().input().fingerDown(finger(v), p);
            else world().input().fingerMove(finger(v), p);
        } else if (a == "fingerUp") {
            world().input().fingerUp(finger(v));
        } else if (a == "spawn") {
            const JsonValue* file = v.get("template");
            const JsonValue* at = v.get("world");
            if (!file || !file->isString() || !at || !at->isArray() || at->items.size() != 2 ||
                !at->items[0].isNumber() || !at->items[1].isNumber())
                return broken(action.line, "spawn needs \"template\": a template file and \"world\": [x, y]");
            std::vector<LevelProblem> problems;
            TemplateRef t = session_->levels().templateFile(file->text, problems);
            if (!t) return contentBroken(problems);
            world().spawn(t, {static_cast<float>(at->items[0].number), static_cast<float>(at->items[1].number), 0}, Quat{});
        } else if (a == "track") {
            return track(v, action.line);
        } else if (a == "tap") {
            return tap(v, action.line);
        } else if (a == "walkTo") {
            return walkTo(v, action.line);
        } else if (a == "shootAt") {
            return shootAt(v, action.line);
        } else if (a == "observe") {
            return observe(st, v, action.line);
        } else if (a == "always") {
            return watch(st, v, action.line);
        } else {
            return broken(action.line, "unknown step '" + a + "'");
        }
        return 0;
    }


    // Objects with a name and/or tag counted as they appear, so that an observation can tell
    // how many there have been, including those already gone.
    struct Track {
        std::string key;  // the filter as JSON text
        std::string name, tag;
        bool byName = false, byTag = false;
        std::vector<Ref<Object>> seen;
    };

    static std::string trackKey(const JsonValue& filter) { return toJson(filter).dump(); }

    int track(const JsonValue& v, int line) {
        const JsonValue* name = v.get("name");
        const JsonValue* tag = v.get("tag");
        if ((!name && !tag) || (name && !name->isString()) || (tag && !tag->isString()))
            return broken(line, "track needs \"name\" and/or \"tag\"");
        Track t{trackKey(v), name ? name->text : "", tag ? tag->text : "", name != nullptr, tag != nullptr, {}};
        noteTracked(t);
        tracks_.push_back(std::move(t));
        return 0;
    }

    void noteTracked(Track& t) {
        auto visit = [&](auto& self, Object& o) -> void {
            if (o.isDestroyed() || !o.activeInScene()) return;
            if ((!t.byName || o.name == t.name) && (!t.byTag || o.tag == t.tag) &&
                std::none_of(t.seen.begin(), t.seen.end(), [&](const Ref<Object>& r) { return r.get() == &o; }))
                t.seen.push_back(o.ref());
            for (const auto& c : o.children()) self(self, *c);
        };
        for (const auto& r : world().roots()) visit(visit, *r);
    }

    static float number(const JsonValue& target, const char* key, float fallback) {
        const JsonValue* v = target.get(key);
        return v && v->isNumber() ? static_cast<float>(v->number) : fallback;
    }

    // A finger put down on a widget's centre and lifted a frame later, as a tap on the glass.
    int tap(const JsonValue& v, int line) {
        int code = 0;
        Object* o = objectAt(v, line, code);
        if (!o) return code;
        Vec3 c = o->transform.position();
        Input& input = world().input();
        input.fingerDown(kTapFinger, {c.x, c.y});
        if (int failed = runFrames(1); failed != 0) return failed;
        input.fingerUp(kTapFinger);
        print({{"step", step_}, {"tap", v.text}});
        return runFrames(1);
    }

    // A finger on the joystick, pushed toward a world point each frame until the walker stands
    // within "within" of it; then the finger goes back to the centre and stays down.
    int walkTo(const JsonValue& v, int line) {
        int code = 0;
        const JsonValue* stickPath = v.get("joystick");
        const JsonValue* walkerPath = v.get("object");
        Vec2 target;
        if (!stickPath || !walkerPath || !worldPoint(v, target))
            return broken(line, "walkTo needs \"object\": the walker, \"joystick\": a path and \"world\": [x, y]");
        Object* stickObject = objectAt(*stickPath, line, code);
        if (!stickObject) return code;
        Ref<Joystick> stick = stickObject->getComponent<Joystick>();
        if (stick.empty()) return broken(line, "'" + stickPath->text + "' has no Joystick");
        Object* walker = objectAt(*walkerPath, line, code);
        if (!walker) return code;
        Ref<Object> walkerRef = walker->ref();
        int id = finger(v);
        float within = number(v, "within", 0.25f);
        int frames = static_cast<int>(std::lround(number(v, "seconds", 10) / world().settings().headlessFrameTime));
        Input& input = world().input();
        Vec3 centre = stick->screenPosition();
        float reach = std::max(1.0f, 0.5f * std::min(stick->size.x, stick->size.y) * stick->handleRange);
        if (!input.fingerIsDown(id)) {
            input.fingerDown(id, {centre.x, centre.y});
            if (int failed = runFrames(1); failed != 0) return failed;
        }
        for (int f = 0; f <= frames; ++f) {
            if (stopped_) return 0;
            if (!walkerRef.alive()) return broken(line, "the walker is gone");
            Vec3 p = walkerRef->transform.position();
            Vec2 d{target.x - p.x, target.y - p.y};
            float length = std::sqrt(d.x * d.x + d.y * d.y);
            if (length < within) {
                input.fingerMove(id, {centre.x, centre.y});
                print({{"step", step_}, {"walkTo", {target.x, target.y}}, {"reached", {p.x, p.y}},
                       {"frame", world().time().frameCount()}});
                return runFrames(1);
            }
            input.fingerMove(id, {centre.x + d.x / length * reach, centre.y + d.y / length * reach});
            if (int failed = runFrames(1); failed != 0) return failed;
        }
        Vec3 p = walkerRef->transform.position();
        err_ << file_ << ":" << line << ": walkTo [" << target.x << ", " << target.y << "] not reached: the walker stands at ["
             << p.x << ", " << p.y << "]\n";
        return 1;
    }

    bool worldPoint(const JsonValue& v, Vec2& out, const char* key = "world") {
        const JsonValue* at = v.get(key);
        if (!at || !at->isArray() || at->items.size() != 2 || !at->items[0].isNumber() || !at->items[1].isNumber())
            return false;
        out = {static_cast<float>(at->items[0].number), static_cast<float>(at->items[1].number)};
        return true;
    }

    // The nearest live object with the tag within `within` of `from`, or none.
    Object* nearestTagged(const std::string& tag, Vec3 from, float within) {
        Object* best = nullptr;
        float bestDistance = within;
        auto visit = [&](auto& self, Object& o) -> void {
            if (o.isDestroyed() || !o.activeInScene()) return;
            if (o.tag == tag) {
                float d = distance(o.transform.position(), from);
                if (d < bestDistance) best = &o, bestDistance = d;
            }
            for (const auto& c : o.children()) self(self, *c);
        };
        for (const auto& r : world().roots()) visit(visit, *r);
        return best;
    }

    // An aiming finger held on a target's current screen position: put down on it (the tap
    // volley), held still while the target stays under it (held fire), slid after it when it
    // moves away. The target is an object path, or with "tag" the live object so tagged nearest
    // to the world point "near" and within "within" of it, the next one once it is gone. Ends,
    // lifting the finger, when no target is left; fails after "seconds".
    int shootAt(const JsonValue& v, int line) {
        const JsonValue* path = v.get("object");
        const JsonValue* tag = v.get("tag");
        Vec2 near{};
        if ((!path == !tag) || (path && !path->isString()) || (tag && !tag->isString()) ||
            (tag && !worldPoint(v, near, "near")))
            return broken(line, "shootAt needs \"object\": a path, or \"tag\": a tag and \"near\": [x, y]");
        Camera* cam = world().mainCamera();
        if (!cam) return broken(line, "shootAt needs a camera in the scene");
        int id = finger(v);
        float within = number(v, "within", 1e9f);
        float slack = number(v, "slack", 8);
        int frames = static_cast<int>(std::lround(number(v, "seconds", 10) / world().settings().headlessFrameTime));
        Input& input = world().input();
        Ref<Object> target;
        Vec2 held{};
        int hit = 0;
        for (int f = 0; f <= frames; ++f) {
            if (stopped_) return 0;
            if (target.empty() || !target.alive() || !target->activeInScene()) {
                Object* next = nullptr;
                if (path) next = world().find(path->text);
                else next = nearestTagged(tag->text, {near.x, near.y, 0}, within);
                if (next && !next->activeInScene()) next = nullptr;
                if (!next) {
                    if (input.fingerIsDown(id)) input.fingerUp(id);
                    print({{"step", step_}, {"shootAt", path ? path->text : tag->text}, {"targets", hit},
                           {"frame", world().time().frameCount()}});
                    return runFrames(1);
                }
                target = next->ref();
                ++hit;
            }
            Vec3 s = cam->worldToScreen(target->transform.position());
            Vec2 p{s.x, s.y};
            if (!input.fingerIsDown(id)) {
                input.fingerDown(id, p);
                held = p;
            } else if (std::fabs(p.x - held.x) > slack || std::fabs(p.y - held.y) > slack) {
                input.fingerMove(id, p);
                held = p;
            }
            if (int failed = runFrames(1); failed != 0) return failed;
        }
        err_ << file_ << ":" << line << ": shootAt " << (path ? path->text : tag->text) << ": a target is still there after "
             << number(v, "seconds", 10) << " s: " << target->path() << "\n";
        return 1;
    }

    // The value an observation names, as JSON.
    bool observed(const JsonValue& what, json& value, int& code) {
        if (!what.isObject() || what.members.empty()) {
            code = broken(what.line, "observe what? e.g. {\"object\": path, \"kind\": kind, \"field\": name}");
            return false;
        }
        if (const JsonValue* kind = what.get("instance")) {
            const Kind* k = kind->isString() ? Kind::find(kind->text) : nullptr;
            if (!k || !k->instance) {
                code = broken(what.line, "no kind with an instance slot named " + (kind->isString() ? kind->text : "?"));
                return false;
            }
            std::shared_ptr<Component> c = k->instance();
            if (const JsonValue* field = what.get("field")) {
                if (!c) {
                    value = nullptr;
                    return true;
                }
                const FieldInfo* f = field->isString() ? k->field(field->text) : nullptr;
                if (!f) {
                    code = broken(what.line, k->name + " has no field '" + (field->isString() ? field->text : "?") + "'");
                    return false;
                }
                value = readField(*f, *c);
                return true;
            }
            // The object the slot names, while it is alive.
            value = c && !c->isDestroyed() ? json(c->object().path()) : json(nullptr);
            return true;
        }
        if (const JsonValue* path = what.get("active")) {
            Object* o = path->isString() ? world().find(path->text) : nullptr;
            value = o ? json(o->activeSelf()) : json(nullptr);
            return true;
        }
        if (const JsonValue* path = what.get("position")) {
            Object* o = objectAt(*path, what.line, code);
            if (!o) return false;
            Vec3 p = o->transform.position();
            value = {p.x, p.y, p.z};
            return true;
        }
        if (const JsonValue* count = what.get("count")) {
            const JsonValue* name = count->get("name");
            const JsonValue* tag = count->get("tag");
            if (!name && !tag) {
                code = broken(what.line, "count needs \"name\" or \"tag\"");
                return false;
            }
            int n = 0;
            for (const auto& r : world().roots()) countLive(*r, name, tag, n);
            value = n;
            return true;
        }
        if (const JsonValue* filter = what.get("seen")) {
            std::string key = trackKey(*filter);
            auto t = std::find_if(tracks_.begin(), tracks_.end(), [&](const Track& k) { return k.key == key; });
            if (t == tracks_.end()) {
                code = broken(what.line, "seen " + key + " needs a track step with the same filter before it");
                return false;
            }
            value = t->seen.size();
            return true;
        }
        if (const JsonValue* line = what.get("log")) {
            value = world().log().count(line->text);
            return true;
        }
        if (const JsonValue* path = what.get("plays")) {
            Object* o = objectAt(*path, what.line, code);
            if (!o) return false;
            Ref<AudioSource> a = o->getComponent<AudioSource>();
            if (a.empty()) {
                code = broken(what.line, "'" + path->text + "' has no AudioSource");
                return false;
            }
            value = a->playCount();
            return true;
        }
        if (what.get("clock")) {
            value = world().time().clock();
            return true;
        }
        if (what.get("timeScale")) {
            value = world().time().timeScale();
            return true;
        }
        if (what.get("scene")) {
            value = world().sceneIndex();
            return true;
        }
        Component* c = componentAt(what, code);
        if (!c) return false;
        const FieldInfo* f = fieldOf(*c, what, code);
        if (!f) return false;
        value = readField(*f, *c);
        return true;
    }

    // Objects of the scene that are active in it.
    static void countLive(const Object& o, const JsonValue* name, const JsonValue* tag, int& n) {
        if (o.isDestroyed() || !o.activeInScene()) return;
        if ((!name || o.name == name->text) && (!tag || o.tag == tag->text)) ++n;
        for (const auto& c : o.children()) countLive(*c, name, tag, n);
    }

    int observe(const JsonValue& st, const JsonValue& what, int line) {
        for (const auto& m : st.members)
            if (m.key != "observe" && m.key != "expect" && m.key != "tolerance" && m.key != "name" && m.key != "as" &&
                m.key != "expectChange")
                return broken(m.line, "an observe step has no key '" + m.key + "'");
        json value;
        int code = 0;
        if (!observed(what, value, code)) return code;
        json record{{"step", step_}, {"frame", world().time().frameCount()}, {"observe", toJson(what)}, {"value", value}};
        const JsonValue* name = st.get("name");
        if (name) record["name"] = name->text;
        const JsonValue* tol = st.get("tolerance");
        double tolerance = tol && tol->isNumber() ? tol->number : kDefaultTolerance;
        const JsonValue* expect = st.get("expect");
        const JsonValue* change = st.get("expectChange");
        bool ok = true;
        json expected;
        if (expect) {
            expected = toJson(*expect);
        } else if (change) {
            // {"since": a value kept with "as", "by": the change expected since then}
            const JsonValue* since = change->get("since");
            const JsonValue* by = change->get("by");
            if (!since || !since->isString() || !by || !by->isNumber() || !kept_.contains(since->text) ||
                !kept_[since->text].is_number() || !value.is_number())
                return broken(change->line, "expectChange is {\"since\": a number kept with \"as\", \"by\": a number}");
            expected = kept_[since->text].get<double>() + by->number;
        }
        if (expect || change) {
            ok = matches(value, expected, tolerance);
            record["expect"] = expected;
            record["ok"] = ok;
        }
        if (const JsonValue* as = st.get("as"); as && as->isString()) kept_[as->text] = value;
        print(record);
        if (ok) return 0;
        err_ << file_ << ":" << line << ": expectation failed: " << (name ? name->text + ": " : "") << toJson(what).dump()
             << " is " << value.dump() << ", expected " << expected.dump() << "\n";
        return 1;
    }

    // An observation that must keep its expected value after every frame from its step on.
    // One that names an object ends with that object, so a scene load ends it.
    struct Watch {
        int step;
        int line;
        const JsonValue* what;
        json expected;
        double tolerance;
        const JsonValue* name;
        Ref<Object> holder;
    };

    int watch(const JsonValue& st, const JsonValue& what, int line) {
        for (const auto& m : st.members)
            if (m.key != "always" && m.key != "expect" && m.key != "tolerance" && m.key != "name")
                return broken(m.line, "an always step has no key '" + m.key + "'");
        const JsonValue* expect = st.get("expect");
        if (!expect) return broken(line, "an always step needs \"expect\"");
        const JsonValue* tol = st.get("tolerance");
        Watch w{step_, line, &what, toJson(*expect), tol && tol->isNumber() ? tol->number : kDefaultTolerance,
                st.get("name"), {}};
        for (const char* key : {"object", "active", "position", "plays"})
            if (const JsonValue* path = what.isObject() ? what.get(key) : nullptr; path && path->isString())
                if (Object* o = world().find(path->text)) w.holder = o->ref();
        watches_.push_back(w);
        return checkWatch(watches_.back(), true);
    }

    int checkWatches() {
        std::erase_if(watches_, [](const Watch& w) { return !w.holder.empty() && !w.holder.alive(); });
        for (const Watch& w : watches_)
            if (int code = checkWatch(w, false); code != 0) return code;
        return 0;
    }

    // Printed when it is set up and when it fails.
    int checkWatch(const Watch& w, bool report) {
        json value;
        int code = 0;
        if (!observed(*w.what, value, code)) return code;
        bool ok = matches(value, w.expected, w.tolerance);
        if (ok && !report) return 0;
        json record{{"step", w.step}, {"frame", world().time().frameCount()}, {"always", toJson(*w.what)},
                    {"value", value}, {"expect", w.expected}, {"ok", ok}};
        if (w.name) record["name"] = w.name->text;
        print(record);
        if (ok) return 0;
        err_ << file_ << ":" << w.line << ": expectation failed at frame " << world().time().frameCount() << ": "
             << (w.name ? w.name->text + ": " : "") << toJson(*w.what).dump() << " is " << value.dump()
             << ", expected " << w.expected.dump() << "\n";
        return 1;
    }

    void print(const json& record) { out_ << record.dump() << "\n"; }

    std::string file_;
    std::ostream& out_;
    std::ostream& err_;
    const ScenarioHooks& hooks_;
    std::unique_ptr<GameSession> session_;
    bool stopped_ = false;  // a hook ended the run
    int step_ = 0;
    json kept_ = json::object();  // values kept by "as"
    std::vector<Watch> watches_;
    std::vector<Track> tracks_;

};

}  // namespace

int runScenario(const std::filesystem::path& scenario, const std::filesystem::path& contentRoot, std::ostream& out,
                std::ostream& err, const ScenarioHooks& hooks) {
    std::string shown = scenario.generic_string();
    Runner runner(shown, out, err, hooks);
    std::string text;
    if (!readTextFile(scenario, text)) return runner.broken(0, "cannot read the file");
    JsonValue doc;
    JsonError error;
    if (!parseJson(text, doc, error)) return runner.broken(error.line, error.message);
    return runner.run(doc, contentRoot);
}

}  // namespace dustup
