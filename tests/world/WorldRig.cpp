/*
 * Builds the level in its constructor, with the purse and a gun in place before the character is
 * created, then runs one frame so that tests start from a settled scene. The helpers add objects
 * to that same scene, and the lookups search its list of roots by name.
 */
#include "world/WorldRig.h"

namespace dustup::test {

WorldRig::WorldRig() {
    Object& registry = h.object("CurrencyManager");
    purse = &registry.addComponent<CurrencyManager>();
    h.create(registry);
    addGun();
    create();
    h.frames(1);
}

Object& WorldRig::area(const std::string& name, float x, float y, float w, float hgt, bool solid, Object* parent) {
    Object& o = h.object(name, parent);
    o.transform.setPosition({x, y, 0});
    BoxCollider& box = o.addComponent<BoxCollider>();
    box.size = {w, hgt, 0};
    box.isTrigger = !solid;
    return o;
}

Object& WorldRig::mover(const std::string& name, const std::string& tag, float x, float y) {
    Object& o = h.object(name, tag, nullptr);
    o.transform.setPosition({x, y, 0});
    Rigidbody& body = o.addComponent<Rigidbody>();
    // Without gravity the body stays where the test put it until the physics step reports its
    // contacts.
    body.gravityScale = 0;
    CircleCollider& c = o.addComponent<CircleCollider>();
    c.radius = 0.1f;
    c.isTrigger = true;
    h.create(o);
    return o;
}

std::shared_ptr<Template> WorldRig::marker(const std::string& name) {
    auto t = h.makeTemplate(name);
    auto sprite = std::make_shared<Sprite>();
    sprite->width = sprite->height = 16;
    t->root->addComponent<SpriteRenderer>().sprite = sprite;
    return t;
}

int WorldRig::count(const std::string& name) const {
    int n = 0;
    // Children are not searched, and roots already destroyed but still listed are passed over.
    for (const auto& root : const_cast<Harness&>(h).world().roots())
        if (root->name == name && !root->isDestroyed()) ++n;
    return n;
}

Object* WorldRig::first(const std::string& name) const {
    for (const auto& root : const_cast<Harness&>(h).world().roots())
        if (root->name == name && !root->isDestroyed()) return root.get();
    return nullptr;
}

}  // namespace dustup::test
