#pragma once
// A value of which every world keeps its own: declared once (often as a class-wide static), it
// reaches the value of the current world (World::current(), which stops the program when no
// world exists). `Key` tells apart values of one type kept for different owners.
#include "platform/core/World.h"

namespace dustup {

template <class T, class Key = T>
class PerWorld {
public:
    constexpr PerWorld() = default;
    PerWorld(const PerWorld&) = delete;
    PerWorld& operator=(const PerWorld&) = delete;

    T& get() const { return in(World::current()); }
    T& in(World& world) const { return world.context().get<Entry>().value; }
    T& operator*() const { return get(); }
    T* operator->() const { return &get(); }

private:
    struct Entry {
        T value{};
    };
};

}  // namespace dustup
