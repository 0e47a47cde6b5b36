#include "tools/ScenarioObserver.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/data/FieldValue.h"
#include "platform/media/AudioSource.h"
#include "platform/ui/Camera.h"

namespace dustup {

using nlohmann::json;

bool matchesExpected(const json& actual, const json& expected, double tolerance) {
    if (actual.is_number() && expected.is_number())
        return std::fabs(actual.get<double>() - expected.get<double>()) <= tolerance;
    if (actual.is_array() && expected.is_array()) {
        if (actual.size() != expected.size()) return false;
        for (std::size_t i = 0; i < actual.size(); ++i)
            if (!matchesExpected(actual[i], expected[i], tolerance)) return false;
        return true;
    }
    if (actual.is_object() && expected.is_object()) {
        if (actual.size() != expected.size()) return false;
        for (auto it = expected.begin(); it != expected.end(); ++it)
            if (!actual.contains(it.key()) || !matchesExpected(actual[it.key()], it.value(), tolerance)) return false;
        return true;
    }
    return actual == expected;
}

namespace {

// Calls `visit` on every object of the scene that is active in it.
template <class F>
void forEachLive(const World& world, F&& visit) {
    auto walk = [&](auto& self, Object& o) -> void {
        if (o.isDestroyed() || !o.activeInScene()) return;
        visit(o);
        for (const auto& c : o.children()) self(self, *c);
    };
    for (const auto& r : world.roots()) walk(walk, *r);
}

}  // namespace

Found<Object> ScenarioObserver::object(const std::string& path) const {
    if (Object* o = world_.find(path)) return {o, ""};
    return {nullptr, "no object '" + path + "' in the scene"};
}

Found<Component> ScenarioObserver::component(const ComponentTarget& target) const {
    Found<Object> o = object(target.object);
    if (!o) return {nullptr, o.problem};
    if (Component* c = componentOfKind(*o, target.kind)) return {c, ""};
    return {nullptr, "'" + target.object + "' has no " + target.kind};
}

Found<const FieldInfo> ScenarioObserver::field(const Component& c, const std::string& name) {
    if (const FieldInfo* f = c.kind()->field(name)) return {f, ""};
    return {nullptr, c.kind()->name + " has no field '" + name + "'"};
}

Reading ScenarioObserver::read(const Observation& o) const {
    using Source = Observation::Source;
    switch (o.source) {
        case Source::Field:
            return readField(o);
        case Source::Instance:
        case Source::InstanceField:
            return readInstance(o);
        case Source::Active: {
            Object* found = world_.find(o.path);
            return {found ? json(found->activeSelf()) : json(nullptr), ""};
        }
        case Source::Position: {
            Found<Object> found = object(o.path);
            if (!found) return {nullptr, found.problem};
            Vec3 p = found->transform.position();
            return {json{p.x, p.y, p.z}, ""};
        }
        case Source::InView:
            return readInView(o);
        case Source::Count:
            return {countLive(o.filter), ""};
        case Source::Seen:
            return {tracks_.at(o.track).seen.size(), ""};
        case Source::Log:
            return {world_.log().count(o.text), ""};
        case Source::Plays:
            return readPlays(o);
        case Source::Clock:
            return {world_.time().clock(), ""};
        case Source::TimeScale:
            return {world_.time().timeScale(), ""};
        case Source::Scene:
            return {world_.sceneIndex(), ""};
    }
    return {nullptr, "unknown observation"};
}

Reading ScenarioObserver::readField(const Observation& o) const {
    Found<Component> c = component(o.target);
    if (!c) return {nullptr, c.problem};
    Found<const FieldInfo> f = field(*c, o.field);
    if (!f) return {nullptr, f.problem};
    return {dustup::readField(*f, *c), ""};
}

// The path of the object the kind's slot names while it is alive; with a field, that field of
// the component in the slot (readable after its scene is gone).
Reading ScenarioObserver::readInstance(const Observation& o) const {
    std::shared_ptr<Component> c = o.kind->instance();
    if (o.kindField) return {c ? dustup::readField(*o.kindField, *c) : json(nullptr), ""};
    return {c && !c->isDestroyed() ? json(c->object().path()) : json(nullptr), ""};
}

// Whether the object's position lies inside the main camera's view rectangle.
Reading ScenarioObserver::readInView(const Observation& o) const {
    Found<Object> found = object(o.path);
    if (!found) return {nullptr, found.problem};
    Camera* cam = world_.mainCamera();
    if (!cam) return {nullptr, "no main camera in the scene"};
    Vec3 min, max;
    cam->viewRect(min, max);
    Vec3 p = found->transform.position();
    return {p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y, ""};
}

Reading ScenarioObserver::readPlays(const Observation& o) const {
    Found<Object> found = object(o.path);
    if (!found) return {nullptr, found.problem};
    Ref<AudioSource> a = found->getComponent<AudioSource>();
    if (a.empty()) return {nullptr, "'" + o.path + "' has no AudioSource"};
    return {a->playCount(), ""};
}

int ScenarioObserver::countLive(const NameTagFilter& filter) const {
    int n = 0;
    forEachLive(world_, [&](const Object& o) { n += filter.matches(o); });
    return n;
}

Object* ScenarioObserver::nearestTagged(const std::string& tag, Vec3 from, float within) const {
    Object* best = nullptr;
    float bestDistance = within;
    forEachLive(world_, [&](Object& o) {
        if (o.tag != tag) return;
        float d = distance(o.transform.position(), from);
        if (d < bestDistance) best = &o, bestDistance = d;
    });
    return best;
}

Object* ScenarioObserver::nearestTaggedInside(const std::vector<Tag>& tags, Vec3 from, Vec3 min, Vec3 max) const {
    Object* best = nullptr;
    float bestDistance = 0;
    forEachLive(world_, [&](Object& o) {
        if (std::find(tags.begin(), tags.end(), o.tag) == tags.end()) return;
        Vec3 p = o.transform.position();
        if (p.x < min.x || p.x > max.x || p.y < min.y || p.y > max.y) return;
        float d = distance(p, from);
        if (!best || d < bestDistance) best = &o, bestDistance = d;
    });
    return best;
}

namespace {
// The object's first component of the kind named (its class or one derived from it), as
// componentOfKind finds it, with each component kind's answer kept in `known` by kind index
// (0 not yet known, 1 of the kind, -1 not).
Component* firstOfKind(const Object& o, std::string_view kind, std::vector<std::int8_t>& known) {
    auto matches = [kind](const Component& c) {
        const Kind* named = Kind::find(kind);
        return (c.kind() && c.kind()->name == kind) || (named && named->isKindOf(c));
    };
    for (const auto& c : o.components()) {
        const Kind* k = c->kind();
        if (!k) {
            if (matches(*c)) return c.get();
            continue;
        }
        const auto i = static_cast<std::size_t>(k->index);
        if (i >= known.size()) known.resize(i + 1, 0);
        if (!known[i]) known[i] = matches(*c) ? 1 : -1;
        if (known[i] > 0) return c.get();
    }
    return nullptr;
}
}  // namespace

std::vector<Object*> ScenarioObserver::liveWith(std::string_view kind) const {
    std::vector<std::int8_t>& known = kindAnswers_[std::string(kind)];
    std::vector<Object*> found;
    forEachLive(world_, [&](Object& o) {
        if (firstOfKind(o, kind, known)) found.push_back(&o);
    });
    return found;
}

void ScenarioObserver::Track::note(Object& o) {
    if (filter.matches(o) && !seen.contains(&o)) seen.emplace(&o, o.ref());
}

ScenarioObserver::~ScenarioObserver() {
    if (!tracks_.empty()) world_.unfollowObjects(*this);
}

void ScenarioObserver::track(const NameTagFilter& filter) {
    if (tracks_.empty()) world_.followObjects(*this);
    Track& t = tracks_.emplace_back(Track{filter, {}});
    forEachLive(world_, [&](Object& o) { t.note(o); });
}

void ScenarioObserver::objectCreated(Object& o) { arrived_.push_back(o.ref()); }

// Objects that arrived and are still live once the frame is over; the rest of the scene was
// seen before.
void ScenarioObserver::noteTracked() {
    for (const Ref<Object>& o : arrived_)
        if (!o->isDestroyed() && o->activeInScene())
            for (Track& t : tracks_) t.note(*o);
    arrived_.clear();
}

}  // namespace dustup
