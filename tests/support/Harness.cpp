/*
 * Puts a world under a test's control and records what the runtime calls on its components.
 * Objects and templates are built first and created separately, which leaves room to set fields
 * that creation should see. Each probe passes its callbacks through `note()`, which appends to one
 * trace and then runs the hooks. That trace and the shared hook are static, so the harness resets
 * them around the life of its world.
 */
#include "support/Harness.h"

#include <cmath>

#include "platform/core/Kind.h"
#include "platform/physics/Collider.h"

namespace dustup::test {

DUSTUP_KIND(Probe) { kind.field("label", &Probe::label).field("value", &Probe::value); }

std::function<void(Probe&, std::string_view)> Probe::everyProbe;

std::vector<std::string>& Probe::trace() {
    // One list for the whole process, made on first use and shared by probes of every kind and
    // label.
    static std::vector<std::string> t;
    return t;
}

// Compares plain text, so "Gun" also picks up "Gunner.start"; pass "Gun." to get one label alone.
// Entries shorter than the prefix simply do not match.
std::vector<std::string> Probe::traceOf(std::string_view prefix) {
    std::vector<std::string> out;
    for (const auto& line : trace())
        if (std::string_view(line).substr(0, prefix.size()) == prefix) out.push_back(line);
    return out;
}

void Probe::note(std::string_view moment) {
    if (silent) return;
    // Recorded before the hooks run, so a hook that reads the trace finds its own moment there.
    trace().push_back(label + "." + std::string(moment));
    if (hook) hook(*this, moment);
    if (everyProbe) everyProbe(*this, moment);
}

void Probe::onTriggerBegin(Collider& other) { note("triggerBegin " + other.object().name); }
void Probe::onTriggerStay(Collider& other) { note("triggerStay " + other.object().name); }
void Probe::onTriggerEnd(Collider& other) { note("triggerEnd " + other.object().name); }
void Probe::onCollisionBegin(const Collision& c) { note("collisionBegin " + c.object().name); }
void Probe::onCollisionStay(const Collision& c) { note("collisionStay " + c.object().name); }

WorldSettings Harness::defaultSettings() {
    WorldSettings s;
    // Step and frame have the same length, so fifty of either make one second.
    s.stepLength = 0.02f;
    s.headlessFrameTime = 0.02f;
    s.screen = {1280, 720};
    s.seed = 7;
    return s;
}

Harness::Harness(WorldSettings settings) : world_(std::make_unique<World>(settings)) {
    // Statics outlive a world, so entries and a hook from an earlier test would otherwise carry
    // over into this one.
    Probe::trace().clear();
    Probe::everyProbe = nullptr;
}

Harness::~Harness() {
    // Must come before the reset: destroying the world can still reach probes, whose hooks may
    // refer to locals of the finished test.
    Probe::silent = true;
    world_.reset();
    Probe::silent = false;
    Probe::everyProbe = nullptr;
}

Probe& Harness::probed(const std::string& name, Object* parent) {
    Object& o = object(name, parent);
    Probe& p = o.addComponent<Probe>();
    // Set before the caller creates the object, so that even the "create" entry carries the label.
    p.label = name;
    return p;
}

Object& Harness::object(const std::string& name, Object* parent) { return world_->newObject(name, parent); }

Object& Harness::object(const std::string& name, const std::string& tag, Object* parent) {
    Object& o = world_->newObject(name, parent);
    o.tag = tag;
    return o;
}

std::shared_ptr<Template> Harness::makeTemplate(const std::string& name) {
    auto t = std::make_shared<Template>();
    t->name = name;
    t->root = std::make_shared<Object>(nullptr, name);
    return t;
}

Camera& Harness::camera(float x, float y, float size) {
    Object& o = object("Main Camera", "MainCamera", nullptr);
    o.transform.setPosition({x, y, -10});
    Camera& cam = o.addComponent<Camera>();
    cam.orthographicSize = size;
    create(o);
    return cam;
}

AudioSource& Harness::sound(const std::string& name) {
    Object& o = object(name);
    AudioSource& a = o.addComponent<AudioSource>();
    create(o);
    return a;
}

void Harness::seconds(float s) {
    // Rounds to the nearest frame, since a float quotient can fall just short of a whole number:
    // 0.5 s at 0.02 s gives 25 frames, not 24.
    int n = static_cast<int>(std::lround(s / world_->settings().headlessFrameTime));
    frames(n);
}

// Notes first and waits afterwards, so the turn in which it starts is recorded too. The probe is
// held by plain pointer and must outlive the routine.
Routine noteEveryFrame(Probe* p) {
    for (;;) {
        p->note("routine");
        co_await nextFrame();
    }
}

std::shared_ptr<Sprite> blankSprite(int width, int height) {
    auto s = std::make_shared<Sprite>();
    s->width = width;
    s->height = height;
    s->pixelsPerUnit = 16;
    return s;
}

ParticleSystem& oneShotParticles(Object& o) {
    auto& ps = o.addComponent<ParticleSystem>();
    ps.looping = false;
    ps.destroyWhenDone = true;
    return ps;
}

}  // namespace dustup::test
