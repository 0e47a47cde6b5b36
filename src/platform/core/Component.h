#pragma once
// The base of everything that sits on an object: the game's behaviours and the runtime's own
// parts (bodies, colliders, renderers, widgets). The runtime calls the moments below.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Ref.h"

namespace dustup {

class Object;
class Transform;
class World;
class Collider;
struct Collision;
class Guides;
class Kind;
class Routine;

class Component : public std::enable_shared_from_this<Component> {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    // Moments. The defaults do nothing; the runtime stops calling a moment that a kind does
    // not implement.
    virtual void onCreate() {}
    virtual void onStart() {}
    virtual void onFrame() { skipped_ |= kSkipFrame; }
    virtual void onStep() { skipped_ |= kSkipStep; }
    virtual void onTriggerBegin(Collider&) { skipped_ |= kSkipTriggerBegin; }
    virtual void onTriggerStay(Collider&) { skipped_ |= kSkipTriggerStay; }
    virtual void onTriggerEnd(Collider&) { skipped_ |= kSkipTriggerEnd; }
    virtual void onCollisionBegin(const Collision&) { skipped_ |= kSkipCollisionBegin; }
    virtual void onCollisionStay(const Collision&) { skipped_ |= kSkipCollisionStay; }
    virtual void onInvisible() {}
    virtual void onDestroy() {}
    virtual void onDrawGuides(Guides&) {}

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Enabled, on an object that is active in the scene, and not destroyed.
    bool activeAndEnabled() const { return enabled_ & objectActive_ & !destroyed_; }
    bool isDestroyed() const { return destroyed_; }
    bool created() const { return created_; }
    // Set when the component is switched on or off (itself, its object or one above it), is
    // destroyed or, once it follows its placement (followPlacement), when its object's world
    // placement changes; cleared by the component that reads it (a renderer's visibility test).
    bool placementOrStateChanged() const { return changed_; }

    Object& object() const { return *object_; }
    inline Transform& transform() const;  // defined with Object
    inline World& world() const;          // defined with Object
    const Kind* kind() const { return kind_; }
    const std::string& name() const;

    template <class T>
    Ref<T> self() {
        return Ref<T>(std::static_pointer_cast<T>(shared_from_this()));
    }
    template <class T>
    Ref<T> getComponent() const;

    // Starts a timed routine owned by this component's object; its first steps run at once.
    void startRoutine(Routine routine);

protected:
    // Called when the enabled flag changes on a created component.
    virtual void onEnabledChanged() {}
    // Runtime parts joining or leaving the running scene (bodies, colliders, cameras).
    virtual void onEnterScene() {}
    virtual void onLeaveScene() {}
    // From now on, a change of the object's world placement sets placementOrStateChanged.
    void followPlacement();
    void clearChanged() { changed_ = false; }

private:
    [[noreturn]] void notInAScene() const;

    // Moments found not implemented, so not called again.
    static constexpr std::uint8_t kSkipFrame = 1, kSkipStep = 2, kSkipTriggerBegin = 4, kSkipTriggerStay = 8,
                                  kSkipTriggerEnd = 16, kSkipCollisionBegin = 32, kSkipCollisionStay = 64;

    Object* object_ = nullptr;
    World* world_ = nullptr;  // the object's, kept here so that world() reads no other block
    // Once the object is destroyed, a component record kept by a Ref keeps its object readable.
    std::shared_ptr<Object> destroyedObject_;
    const Kind* kind_ = nullptr;
    std::uint64_t order_ = 0;
    // Where the component sits in the world's step and frame call lists, so that destroying it
    // clears its entries without the lists being searched; kNotCalled once it has left one.
    static constexpr std::uint32_t kNotCalled = 0xffffffff;
    std::uint32_t callIndex_[2] = {kNotCalled, kNotCalled};
    bool enabled_ = true;
    bool objectActive_ = true;  // the object's activeInScene, kept here by the object
    bool entered_ = false;      // onEnterScene ran (it may run before a held-back onCreate)
    bool created_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    bool changed_ = true;  // placementOrStateChanged
    std::uint8_t skipped_ = 0;

    friend class Object;
    friend class World;
    friend class Kind;
    friend class Physics;
};

}  // namespace dustup
