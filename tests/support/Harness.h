#pragma once
// A headless world for tests: build objects in code, run frames at a fixed frame time, script
// touches and the joystick, read fields, log lines and sound plays.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/media/AudioSource.h"
#include "platform/media/ParticleSystem.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Widget.h"

namespace dustup::test {

// A component that writes every moment the runtime calls on it into one shared trace, as
// "label.moment" ("Gun.start", "Shot.triggerBegin Wall"), and runs an optional hook there.
// `label` and `value` are registered, so copies spawned from a template keep them.
class Probe : public Component {
public:
    std::string label;
    int value = 0;
    // Called after each record with the moment's name; the same hook serves every copy.
    std::function<void(Probe&, std::string_view moment)> hook;
    static std::function<void(Probe&, std::string_view moment)> everyProbe;
    // Set while a harness tears its world down: hooks may name test locals already gone.
    static inline bool silent = false;

    static std::vector<std::string>& trace();
    // The trace entries that start with `prefix`, in order.
    static std::vector<std::string> traceOf(std::string_view prefix);

    void onCreate() override { note("create"); }
    void onStart() override { note("start"); }
    void onFrame() override { note("frame"); }
    void onStep() override { note("step"); }
    void onTriggerBegin(Collider& other) override;
    void onTriggerStay(Collider& other) override;
    void onTriggerEnd(Collider& other) override;
    void onCollisionBegin(const Collision& c) override;
    void onCollisionStay(const Collision& c) override;
    void onInvisible() override { note("invisible"); }
    void onDestroy() override { note("destroy"); }

    void note(std::string_view moment);
};

class Harness {
public:
    // Starts with an empty probe trace and no probe hook.
    explicit Harness(WorldSettings settings = defaultSettings());
    ~Harness();

    static WorldSettings defaultSettings();

    World& world() { return *world_; }
    Time& time() { return world_->time(); }

    // Built, not yet created: set fields, then create() it (or its root).
    Object& object(const std::string& name, Object* parent = nullptr);
    Object& object(const std::string& name, const std::string& tag, Object* parent);
    void create(Object& root) { world_->create(root); }
    // An object with a probe labelled like it; not yet created.
    Probe& probed(const std::string& name, Object* parent = nullptr);
    // A template built in code; copies are spawned with world().spawn(...).
    std::shared_ptr<Template> makeTemplate(const std::string& name);

    // A main camera at (x, y) looking at the plane, orthographic size 5, already created.
    Camera& camera(float x = 0, float y = 0, float size = 5);
    // An audio source object, created, for wiring sound cues.
    AudioSource& sound(const std::string& name);

    void frames(int n) { world_->runFrames(n); }
    // Frames at the headless frame time until `s` seconds of frame time have passed.
    void seconds(float s);

    // Touches at screen pixels.
    void down(int finger, float x, float y) { world_->input().fingerDown(finger, {x, y}); }
    void move(int finger, float x, float y) { world_->input().fingerMove(finger, {x, y}); }
    void up(int finger) { world_->input().fingerUp(finger); }
    void cancel(int finger) { world_->input().fingerCancel(finger); }

    int logCount(const std::string& line) const { return world_->log().count(line); }
    const std::vector<std::string>& log() const { return world_->log().lines(); }

private:
    std::unique_ptr<World> world_;
};

// A routine that notes "routine" on the probe every frame, for ever.
Routine noteEveryFrame(Probe* p);
// A sprite of `width` x `height` pixels at 16 pixels a world unit, without pixels.
std::shared_ptr<Sprite> blankSprite(int width, int height);
// A 16 x 16 sprite of one world unit, without pixels.
inline std::shared_ptr<Sprite> unitSprite() { return blankSprite(16, 16); }
// A particle system on `o` that plays once and then removes its object, as the game's bursts do.
ParticleSystem& oneShotParticles(Object& o);

}  // namespace dustup::test
