/*
 * Copies object trees in two passes. The first creates the objects and components and records each
 * source and copy pair in the CopyMap; the second copies field values, looking up references in
 * that map. Values wait because a field may name something built later in the walk. The second
 * pass runs over the whole map, so pairs left from an earlier copy would have their fields copied
 * again.
 */
#include "platform/core/Copy.h"

#include "platform/core/World.h"

namespace dustup {

namespace {

// `world` is null for copies outside every scene.
Object& buildTree(World* world, const Object& source, Object* parent, CopyMap& map,
                  std::shared_ptr<Object>* detachedRoot = nullptr) {
    Object* made = nullptr;
    if (world) {
        made = &world->newObject(source.name, parent);
    } else if (parent) {
        made = &parent->newChild(source.name);
    } else {
        *detachedRoot = makePooled<Object>(nullptr, source.name);
        made = detachedRoot->get();
    }
    Object& copy = *made;
    copy.reserve(source.components().size(), source.children().size());
    copy.tag = source.tag;
    copy.setActive(source.activeSelf());
    copy.transform.copyLocal(source.transform);
    map.objects.emplace_back(&source, &copy);
    for (const auto& c : source.components()) {
        if (!c->kind()) fatal("cannot copy '" + source.path() + "': one of its component kinds is not registered");
        auto made = c->kind()->make();
        made->setEnabled(c->enabled());
        map.components.emplace_back(c.get(), &copy.addComponent(std::move(made), c->kind()));
    }
    // Children always have a parent, so detachedRoot can stay null here; only a parentless root
    // outside a world writes through it.
    for (const auto& child : source.children()) buildTree(world, *child, &copy, map);
    return copy;
}

}  // namespace

std::shared_ptr<Component> CopyMap::mapped(const std::shared_ptr<Component>& c) const {
    if (!c) return c;
    Component* copy = find(components, sortedComponents_, c.get());
    return copy ? copy->shared_from_this() : c;
}

Ref<Object> CopyMap::mapped(const Ref<Object>& o) const {
    if (o.empty()) return o;
    Object* copy = find(objects, sortedObjects_, o.get());
    return copy ? copy->ref() : o;
}

void copyFields(const Component& from, Component& to, const CopyMap& map) {
    for (const FieldInfo& f : from.kind()->fields) f.copy(from, to, map);
}

void clearReferences(Component& c) {
    const Kind* kind = c.kind();
    if (!kind) return;
    // Fields that hold no references have an empty clear function, and calling one would throw.
    for (std::size_t i : kind->referenceFields) kind->fields[i].clear(c);
}

Object& copyTree(World& world, const Object& source, Object* parent, CopyMap& map) {
    Object& copy = buildTree(&world, source, parent, map);
    for (const auto& [src, dst] : map.components) copyFields(*src, *dst, map);
    return copy;
}

std::vector<Object*> copyTrees(World& world, const std::vector<const Object*>& sources, CopyMap& map) {
    std::vector<Object*> copies;
    // All trees are built before any field is copied, so the first can refer to the last.
    for (const Object* s : sources) copies.push_back(&buildTree(&world, *s, nullptr, map));
    for (const auto& [src, dst] : map.components) copyFields(*src, *dst, map);
    return copies;
}

std::shared_ptr<Object> copyDetached(const Object& source, Object* parent, CopyMap& map) {
    std::shared_ptr<Object> root;
    Object& copy = buildTree(nullptr, source, parent, map, &root);
    for (const auto& [src, dst] : map.components) copyFields(*src, *dst, map);
    // With a parent given, root stays null and the pointer comes from the copy itself.
    return root ? root : copy.shared_from_this();
}

}  // namespace dustup
