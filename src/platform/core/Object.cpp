/*
 * Keeps the object tree, its on/off states and what the world is told in step. Parents and the
 * world's list of roots hold objects by shared pointers, while the link upward is a plain pointer.
 * activeInScene_ is a kept answer, pushed down the tree by setActive and setParent; the world is
 * told only when the answer of the object they were called on flips.
 */
#include "platform/core/Object.h"

#include <algorithm>

#include "platform/core/Copy.h"
#include "platform/core/World.h"

namespace dustup {

Object::Object(World* world, std::string n) : name(std::move(n)), world_(world) {}

Object::~Object() = default;

// Under a parent that is off, the object stays off in the scene either way, so activeSelf_ changes
// and the world hears nothing.
void Object::setActive(bool on) {
    if (activeSelf_ == on) return;
    bool was = activeInScene_;
    activeSelf_ = on;
    updateActiveInScene(parent_ ? parent_->activeInScene_ : true);
    if (world_ && !destroyed_ && was != activeInScene_) world_->activeChanged(*this, was);
}

void Object::updateActiveInScene(bool parentActive) {
    activeInScene_ = parentActive && activeSelf_;
    for (auto& c : components_) {
        // Or-ed in, so that a change marked earlier is not lost.
        c->changed_ |= c->objectActive_ != activeInScene_;
        c->objectActive_ = activeInScene_;
    }
    for (auto& c : children_) c->updateActiveInScene(activeInScene_);
}

void Object::setParent(Object* newParent, bool keepWorld) {
    if (newParent == parent_) return;
    Vec3 pos = transform.position();
    Quat rot = transform.rotation();
    // Holds the object while no list does: the entry erased below may be its only owner.
    std::shared_ptr<Object> self = shared_from_this();
    auto& from = parent_ ? parent_->children_ : world_->roots_;
    from.erase(std::remove(from.begin(), from.end(), self), from.end());
    parent_ = newParent;
    (parent_ ? parent_->children_ : world_->roots_).push_back(self);
    transform.markStale();
    if (keepWorld) {
        transform.setPosition(pos);
        transform.setRotation(rot);
    }
    bool was = activeInScene_;
    updateActiveInScene(parent_ ? parent_->activeInScene_ : true);
    if (world_ && was != activeInScene_) world_->activeChanged(*this, was);
    transformChanged();
}

void Object::setSiblingIndex(std::size_t index) {
    if (!parent_ && !world_) return;  // a tree of its own has no siblings
    auto& siblings = parent_ ? parent_->children_ : world_->roots_;
    auto at = std::find(siblings.begin(), siblings.end(), shared_from_this());
    // `index` counts places once the object is taken out: in A, B, C, D, moving A to 2 leaves B,
    // C, D and gives B, C, A, D.
    std::shared_ptr<Object> self = std::move(*at);
    siblings.erase(at);
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(std::min(index, siblings.size())), std::move(self));
}

Object& Object::newChild(std::string childName) {
    if (world_) return world_->newObject(std::move(childName), this);
    auto child = makePooled<Object>(nullptr, std::move(childName));
    child->parent_ = this;
    child->activeInScene_ = activeInScene_;
    children_.push_back(child);
    return *child;
}

// Follows the first child of each name and does not go back to try another of the same name; an
// empty path gives this object.
Object* Object::find(std::string_view p) const {
    const Object* at = this;
    while (!p.empty() && at) {
        auto slash = p.find('/');
        std::string_view part = p.substr(0, slash);
        const Object* next = nullptr;
        for (const auto& c : at->children_)
            if (c->name == part) {
                next = c.get();
                break;
            }
        at = next;
        p = slash == std::string_view::npos ? std::string_view{} : p.substr(slash + 1);
    }
    return const_cast<Object*>(at);
}

void Object::releaseTree() {
    // Everything is held here until the end, so that nothing is freed while it is visited.
    std::vector<std::shared_ptr<Object>> all{shared_from_this()};
    // By index, since the list grows while it is walked, until it holds the whole tree.
    for (std::size_t i = 0; i < all.size(); ++i)
        for (const auto& c : all[i]->children_) all.push_back(c);
    for (auto& o : all)
        for (auto& c : o->components_) clearReferences(*c);
    for (auto& o : all) {
        o->components_.clear();
        // A plain pointer, which would otherwise still name a component just dropped.
        o->placementFollower_ = nullptr;
        o->manyPlacementFollowers_ = false;
    }
    for (auto& o : all) o->children_.clear();
}

std::string Object::path() const { return parent_ ? parent_->path() + "/" + name : name; }

Component& Object::addComponent(std::shared_ptr<Component> c, const Kind* kind) {
    c->object_ = this;
    c->world_ = world_;
    c->kind_ = kind;
    c->objectActive_ = activeInScene_;
    c->changed_ = true;
    contactSkips_ = 0;
    // Taken before `c` is moved into the list, which leaves it empty.
    Component& ref = *c;
    components_.push_back(std::move(c));
    if (world_ && created_ && !destroyed_) world_->registerComponent(ref);
    return ref;
}

void Object::transformChanged() {
    if (world_ && created_ && !destroyed_) world_->objectMoved(*this);
}

}  // namespace dustup
