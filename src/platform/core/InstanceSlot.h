#pragma once
// A class-wide `instance` slot: a reference to the one object of a kind that the rest of the
// game reaches, kept per world (PerWorld.h), so two worlds alive at once never share it. Reads
// and assignments go to the current world's slot and read as those of a plain Ref.
#include <cstddef>
#include <memory>

#include "platform/core/PerWorld.h"
#include "platform/core/Ref.h"

namespace dustup {

// `Owner` tells apart two slots naming the same kind (a kind's own and its Singleton base's).
template <class T, class Owner = T>
class InstanceSlot {
public:
    constexpr InstanceSlot() = default;

    Ref<T>& ref() const { return stored_.get(); }
    Ref<T>& in(World& world) const { return stored_.in(world); }
    operator Ref<T>&() const { return ref(); }

    InstanceSlot& operator=(Ref<T> r) {
        ref() = std::move(r);
        return *this;
    }
    InstanceSlot& operator=(std::nullptr_t) {
        ref() = nullptr;
        return *this;
    }

    bool alive() const { return ref().alive(); }
    explicit operator bool() const { return alive(); }
    bool empty() const { return ref().empty(); }
    T* operator->() const { return ref().operator->(); }
    T& operator*() const { return *ref(); }
    T* get() const { return ref().get(); }
    const std::shared_ptr<T>& shared() const { return ref().shared(); }

    template <class U>
    bool operator==(const Ref<U>& o) const {
        return ref() == o;
    }
    bool operator==(const T* p) const { return ref() == p; }

private:
    PerWorld<Ref<T>, InstanceSlot> stored_;
};

}  // namespace dustup
