#pragma once
// An object of a scene: a name, a tag, an on/off state, a parent, children and components.
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Kind.h"
#include "platform/core/KindCast.h"
#include "platform/core/Ref.h"
#include "platform/core/Tag.h"
#include "platform/core/Transform.h"

namespace dustup {

class World;
class Rigidbody;
class PhysicsBody;

class Object : public std::enable_shared_from_this<Object> {
public:
    // An object's components, in a list whose blocks come from the pool as the object's own
    // block does: objects come and go with every spawn, most holding a handful of components.
    using ComponentList = std::vector<std::shared_ptr<Component>, BlockPoolAllocator<std::shared_ptr<Component>>>;

    Object(World* world, std::string name);
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ~Object();

    std::string name;
    Tag tag;
    Transform transform{*this};

    bool compareTag(std::string_view t) const { return tag == t; }
    bool compareTag(const Tag& t) const { return tag == t; }

    bool activeSelf() const { return activeSelf_; }
    // On, and every ancestor on.
    bool activeInScene() const { return activeInScene_; }
    void setActive(bool on);

    Object* parent() const { return parent_; }
    const std::vector<std::shared_ptr<Object>>& children() const { return children_; }
    // Re-parents; with keepWorld the world position and rotation stay where they were.
    void setParent(Object* newParent, bool keepWorld = true);
    // Moves this object to place `index` among its siblings (past the end: the last place).
    void setSiblingIndex(std::size_t index);
    // Adds a new child object (built, not yet created, like every new object).
    Object& newChild(std::string childName);
    // Finds a descendant by a slash-separated path of names ("Body/Gun").
    Object* find(std::string_view path) const;
    std::string path() const;

    // Adds a component. On an object already created in the scene the component's onCreate
    // runs at once; otherwise with the object's creation.
    template <class T>
    T& addComponent();
    Component& addComponent(std::shared_ptr<Component> c, const Kind* kind);

    template <class T>
    Ref<T> getComponent() const;
    template <class T>
    Ref<T> getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    Ref<T> getComponentInParent() const;
    template <class T>
    std::vector<Ref<T>> getComponentsInChildren(bool includeInactive = false) const;
    const ComponentList& components() const { return components_; }
    // Room for this many components and children, for a copy that knows its counts.
    void reserve(std::size_t components, std::size_t children) {
        components_.reserve(components);
        children_.reserve(children);
    }

    // For a tree outside every scene that is being let go (a template, a staged scene): empties
    // the components' references and drops every component and child, so that references
    // between them keep nothing alive.
    void releaseTree();

    bool isDestroyed() const { return destroyed_; }
    bool created() const { return created_; }
    World* world() const { return world_; }
    bool isTemplate() const { return world_ == nullptr; }
    Ref<Object> ref() { return Ref<Object>(shared_from_this()); }

    // Physics hooks kept on the object so that moving it can move its body at once.
    PhysicsBody* body() const { return body_; }

private:
    // The search behind getComponentInChildren; only a miss at the top builds a message, so
    // a lookup that finds its component does not allocate.
    template <class T>
    std::shared_ptr<T> findInChildren(bool includeInactive) const;
    void transformChanged();
    void updateActiveInScene(bool parentActive);
    // The world placement changed: tells the components that follow it (Component::followPlacement).
    void placementChanged() {
        if (manyPlacementFollowers_)
            for (auto& c : components_) c->changed_ = true;
        else if (placementFollower_)
            placementFollower_->changed_ = true;
    }

    World* world_;
    Object* parent_ = nullptr;
    std::vector<std::shared_ptr<Object>> children_;
    ComponentList components_;
    PhysicsBody* body_ = nullptr;
    // The component following the placement, the last to ask; when more than one has asked,
    // every component is told. Emptied when the components go.
    Component* placementFollower_ = nullptr;
    bool manyPlacementFollowers_ = false;
    bool activeSelf_ = true;
    bool activeInScene_ = true;
    bool placed_ = false;  // handed to World::create: switching it on may create it
    bool created_ = false;
    bool destroyed_ = false;
    bool keptAcrossScenes_ = false;
    // Contact moments that every component of the object has been found to leave out (the
    // components' skip bits), so that a contact passes over the object without walking them;
    // cleared when a component is added.
    std::uint8_t contactSkips_ = 0;
    // Game-clock time at which a requested destruction is due; infinite when none is.
    double destroyDue_ = std::numeric_limits<double>::infinity();

    friend class Transform;
    friend class World;
    friend class Component;
    friend class Physics;
    friend class PhysicsBody;
};

template <class T>
T& Object::addComponent() {
    auto c = makePooled<T>();
    T& ref = *c;
    addComponent(std::move(c), Kind::of<T>());
    return ref;
}

template <class T>
Ref<T> Object::getComponent() const {
    for (const auto& c : components_)
        if (auto p = asA<T>(c)) return Ref<T>(std::move(p));
    return Ref<T>::missing("'" + path() + "'");
}

template <class T>
Ref<T> Object::getComponentInChildren(bool includeInactive) const {
    if (auto p = findInChildren<T>(includeInactive)) return Ref<T>(std::move(p));
    return Ref<T>::missing("'" + path() + "' or below");
}

template <class T>
std::shared_ptr<T> Object::findInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInScene_) return nullptr;
    for (const auto& c : components_)
        if (auto p = asA<T>(c)) return p;
    for (const auto& child : children_)
        if (auto p = child->findInChildren<T>(includeInactive)) return p;
    return nullptr;
}

template <class T>
std::vector<Ref<T>> Object::getComponentsInChildren(bool includeInactive) const {
    std::vector<Ref<T>> found;
    if (!includeInactive && !activeInScene_) return found;
    for (const auto& c : components_)
        if (auto p = asA<T>(c)) found.emplace_back(std::move(p));
    for (const auto& child : children_) {
        auto more = child->getComponentsInChildren<T>(includeInactive);
        found.insert(found.end(), more.begin(), more.end());
    }
    return found;
}

template <class T>
Ref<T> Object::getComponentInParent() const {
    for (const Object* o = this; o; o = o->parent_)
        for (const auto& c : o->components_)
            if (auto p = asA<T>(c)) return Ref<T>(std::move(p));
    return Ref<T>::missing("'" + path() + "' or above");
}

inline Transform& Component::transform() const { return object_->transform; }

inline World& Component::world() const {
    if (!world_) notInAScene();
    return *world_;
}

template <class T>
Ref<T> Component::getComponent() const {
    return object_->getComponent<T>();
}

}  // namespace dustup
