#pragma once
// What a scenario sees of the running world: objects and components by path, the values its
// observations read, and the objects its track steps have counted.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Tag.h"
#include "platform/core/WorldPart.h"
#include "tools/ScenarioScript.h"

namespace dustup {

class Component;
class World;

// Something looked up in the running scene, or why it is not there.
template <class T>
struct Found {
    T* item = nullptr;
    std::string problem;

    explicit operator bool() const { return item != nullptr; }
    T* operator->() const { return item; }
    T& operator*() const { return *item; }
};

// An observed value, or the problem that keeps it from being read.
struct Reading {
    nlohmann::json value;
    std::string problem;
};

// Numbers match within `tolerance`, lists and objects member by member.
bool matchesExpected(const nlohmann::json& actual, const nlohmann::json& expected, double tolerance);

class ScenarioObserver : public WorldPart {
public:
    explicit ScenarioObserver(World& world) : world_(world) {}
    ~ScenarioObserver() override;
    ScenarioObserver(const ScenarioObserver&) = delete;
    ScenarioObserver& operator=(const ScenarioObserver&) = delete;

    Found<Object> object(const std::string& path) const;
    Found<Component> component(const ComponentTarget& target) const;
    static Found<const FieldInfo> field(const Component& c, const std::string& name);

    Reading read(const Observation& o) const;
    // The nearest live object with the tag within `within` of `from`, or null.
    Object* nearestTagged(const std::string& tag, Vec3 from, float within) const;
    // The bot's view of the scene: from this call on, the objects that have a component of the
    // kind or one of the tags are kept as they come to life, so that a frame's look visits only
    // them (tags and components do not change on a live object).
    void followForBot(std::string_view kind, const std::vector<Tag>& tags);
    // A frame's look, both lists in the order the objects were first seen: into `withKind` the
    // live ones with a component of the kind, into `tagged` the live ones with one of the tags
    // whose position lies in the rectangle (edges in).
    void botView(Vec3 min, Vec3 max, std::vector<Object*>& withKind, std::vector<Object*>& tagged);

    // A track step: from now on counts the objects the filter picks, as they are seen live.
    void track(const NameTagFilter& filter);
    // After every frame: notes the tracked objects live now. One walk of the scene serves all
    // tracks, and none is made while nothing is tracked.
    void noteTracked();

private:
    struct Track {
        NameTagFilter filter;
        std::unordered_map<const Object*, Ref<Object>> seen;  // held, so no address is reused

        void note(Object& o);
    };

    Reading readField(const Observation& o) const;
    Reading readInstance(const Observation& o) const;
    Reading readPlays(const Observation& o) const;
    Reading readInView(const Observation& o) const;
    int countLive(const NameTagFilter& filter) const;

    // Objects that came to life in the scene since the last noteTracked (created, or switched
    // on): the only ones a track may not have seen yet.
    void objectCreated(Object& o) override;

    struct BotCandidate {
        Ref<Object> object;
        bool ofKind, tagged;
    };
    void follow();
    void admitForBot(Object& o);

    World& world_;
    bool following_ = false;
    std::vector<Track> tracks_;  // in the order of the track steps
    std::string botKind_;
    std::vector<Tag> botTags_;
    std::vector<BotCandidate> botCandidates_;
    std::unordered_set<const Object*> botKnown_;  // held by the candidates' references
    std::vector<Ref<Object>> arrived_;
    // The answers of the kind look-ups by kind name, then by component kind index: 0 not yet known, 1 of the
    // kind, -1 not.
    mutable std::unordered_map<std::string, std::vector<std::int8_t>> kindAnswers_;
};

}  // namespace dustup
