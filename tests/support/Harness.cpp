#include "support/Harness.h"

#include <cmath>

namespace dustup::test {

WorldSettings Harness::defaultSettings() {
    WorldSettings s;
    s.stepLength = 0.02f;
    s.headlessFrameTime = 0.02f;
    s.screen = {1280, 720};
    s.seed = 7;
    return s;
}

Harness::Harness(WorldSettings settings) : world_(std::make_unique<World>(settings)) {}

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
    int n = static_cast<int>(std::lround(s / world_->settings().headlessFrameTime));
    frames(n);
}

}  // namespace dustup::test
