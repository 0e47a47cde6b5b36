/*
 * Answers a scripted run's questions about a world and compares the answers with what the script
 * expects. An observation goes through read, which gives a JSON value or a null with the problem
 * in words. Tracks and the bot's candidates are instead built up over time: the first request for
 * either registers the observer with the world, a scan takes in the objects already there, and
 * objectCreated brings the later ones. Arrivals wait in a queue until noteTracked, which has to
 * run after each frame for the track counts to be current.
 */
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

// Compares recursively, applying the tolerance to each number at whatever depth it lies. With
// tolerance 0.01, [1.004, 2] matches [1, 2], while [1, 2, 0] does not, since lengths must agree.
bool matchesExpected(const json& actual, const json& expected, double tolerance) {
    if (actual.is_number() && expected.is_number())
        return std::fabs(actual.get<double>() - expected.get<double>()) <= tolerance;
    if (actual.is_array() && expected.is_array()) {
        if (actual.size() != expected.size()) return false;
        for (std::size_t i = 0; i < actual.size(); ++i)
            if (!matchesExpected(actual[i], expected[i], tolerance)) return false;
        return true;
    }
    // Equal sizes and the presence of every expected key together mean that the key sets are the
    // same, so an extra key in the actual value fails too.
    if (actual.is_object() && expected.is_object()) {
        if (actual.size() != expected.size()) return false;
        for (auto it = expected.begin(); it != expected.end(); ++it)
            if (!actual.contains(it.key()) || !matchesExpected(actual[it.key()], it.value(), tolerance)) return false;
        return true;
    }
    // Strings, booleans and nulls must be equal exactly, and so must values of differing types,
    // such as a number against a string.
    return actual == expected;
}

namespace {

// Calls `visit` on every object of the scene that is active in it.
template <class F>
void forEachLive(const World& world, F&& visit) {
    // A destroyed or inactive object ends the walk of its branch, so its children are not visited
    // either. The lambda receives itself as `self` because it cannot call itself by name.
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

// A null value has two meanings: with a problem text the reading failed, and with an empty one
// null is the answer itself.
Reading ScenarioObserver::read(const Observation& o) const {
    using Source = Observation::Source;
    switch (o.source) {
        case Source::Field:
            return readField(o);
        case Source::Instance:
        case Source::InstanceField:
            return readInstance(o);
        case Source::Active: {
            // A missing object reads as null with no problem, so a script can expect its absence;
            // Position, by contrast, reports it as a problem.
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
            // Counts the distinct objects the track has noted so far. Nothing here takes one out
            // again, so the count does not fall when objects are destroyed.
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
    // The qualification is needed: inside the class the plain name would find the member readField
    // and not the free function.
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
    // The rectangle's edges count as inside, and z is ignored. Only the position is tested, so an
    // object whose picture reaches into view from outside reads false.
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

// The comparison is strict, so with `within` 5 an object at exactly 5 is not returned, and of two
// equally near the one visited first wins. Null when none is near enough.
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
        // Without a kind there is no index to keep the answer under, so the match is worked out
        // afresh each time.
        if (!k) {
            if (matches(*c)) return c.get();
            continue;
        }
        // The cache grows on demand, and new places start at 0, not yet known. `known` must belong
        // to this one kind name, as its answers mean nothing for another; admitForBot sees to that
        // by keeping one vector per name.
        const auto i = static_cast<std::size_t>(k->index);
        if (i >= known.size()) known.resize(i + 1, 0);
        if (!known[i]) known[i] = matches(*c) ? 1 : -1;
        if (known[i] > 0) return c.get();
    }
    return nullptr;
}
}  // namespace

// Replaces an earlier kind and tag list and rebuilds the candidates from the live scene. Tracks
// are left alone, and so are the cached kind answers, which stay valid because they are stored by
// kind name.
void ScenarioObserver::followForBot(std::string_view kind, const std::vector<Tag>& tags) {
    follow();
    botKind_ = kind;
    botTags_ = tags;
    botCandidates_.clear();
    botKnown_.clear();
    forEachLive(world_, [&](Object& o) { admitForBot(o); });
}

// An object is admitted once, for its kind, its tag or both, and the two answers are stored with
// it. botView relies on them and does not look at components or tags again.
void ScenarioObserver::admitForBot(Object& o) {
    if (botKnown_.contains(&o)) return;
    bool ofKind = firstOfKind(o, botKind_, kindAnswers_[botKind_]) != nullptr;
    bool tagged = std::find(botTags_.begin(), botTags_.end(), o.tag) != botTags_.end();
    if (!ofKind && !tagged) return;
    botKnown_.insert(&o);
    botCandidates_.push_back({o.ref(), ofKind, tagged});
}

void ScenarioObserver::botView(Vec3 min, Vec3 max, std::vector<Object*>& withKind, std::vector<Object*>& tagged) {
    withKind.clear();
    tagged.clear();
    // Dead candidates are dropped before the lists are filled, so the loop below handles living
    // objects only. botKnown_ is keyed by address, and an entry left behind could make admitForBot
    // pass over a new object at the same address.
    std::erase_if(botCandidates_, [&](const BotCandidate& c) {
        if (c.object.alive()) return false;
        botKnown_.erase(c.object.get());
        return true;
    });
    for (const BotCandidate& c : botCandidates_) {
        Object& o = *c.object;
        // An inactive candidate is left out of this view but stays on the list, so it shows up
        // again once it is active.
        if (!o.activeInScene()) continue;
        if (c.ofKind) withKind.push_back(&o);
        Vec3 p = o.transform.position();
        // The rectangle, edges included, limits only the tagged objects; those of the kind are
        // listed wherever they are. An object that qualifies both ways goes into both lists.
        if (c.tagged && p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y) tagged.push_back(&o);
    }
}

void ScenarioObserver::Track::note(Object& o) {
    if (filter.matches(o) && !seen.contains(&o)) seen.emplace(&o, o.ref());
}

// The world must not be left calling an observer that is gone.
ScenarioObserver::~ScenarioObserver() {
    if (following_) world_.unfollowObjects(*this);
}

void ScenarioObserver::track(const NameTagFilter& filter) {
    follow();
    Track& t = tracks_.emplace_back(Track{filter, {}});
    forEachLive(world_, [&](Object& o) { t.note(o); });
}

// Both track and followForBot come through here; the flag keeps the observer from being registered
// twice.
void ScenarioObserver::follow() {
    if (!following_) world_.followObjects(*this);
    following_ = true;
}

// For the tracks a new object is only queued, so one created and destroyed within the same frame
// is not counted. For the bot it is judged at once, with the tag and components it has at this
// moment.
void ScenarioObserver::objectCreated(Object& o) {
    if (!tracks_.empty()) arrived_.push_back(o.ref());
    if (!botKind_.empty() || !botTags_.empty()) admitForBot(o);
}

// Objects that arrived and are still live once the frame is over; the rest of the scene was
// seen before.
void ScenarioObserver::noteTracked() {
    for (const Ref<Object>& o : arrived_)
        if (!o->isDestroyed() && o->activeInScene())
            for (Track& t : tracks_) t.note(*o);
    // Each arrival is judged once: one that is inactive now is not taken up again by a later call.
    arrived_.clear();
}

}  // namespace dustup
