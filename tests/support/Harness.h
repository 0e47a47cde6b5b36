#pragma once
// A headless world for tests: build objects in code, run frames at a fixed frame time, script
// touches and the joystick, read fields, log lines and sound plays.
#include <memory>
#include <string>

#include "platform/AudioSource.h"
#include "platform/Camera.h"
#include "platform/Object.h"
#include "platform/Widget.h"
#include "platform/World.h"

namespace dustup::test {

class Harness {
public:
    explicit Harness(WorldSettings settings = defaultSettings());

    static WorldSettings defaultSettings();

    World& world() { return *world_; }
    Time& time() { return world_->time(); }

    // Built, not yet created: set fields, then create() it (or its root).
    Object& object(const std::string& name, Object* parent = nullptr);
    Object& object(const std::string& name, const std::string& tag, Object* parent);
    void create(Object& root) { world_->create(root); }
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

}  // namespace dustup::test
