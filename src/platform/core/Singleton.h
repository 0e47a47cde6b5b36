#pragma once
// The single-instance patterns: how class-wide `instance` slots (InstanceSlot.h) are filled.
// A slot belongs to its world: a new world starts with every slot empty.
#include <string>
#include <type_traits>

#include "platform/core/InstanceSlot.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"

namespace dustup {

// Register-if-absent: the first live object of a kind wins; later ones stay unregistered.
template <class T>
bool registerIfAbsent(std::type_identity_t<Ref<T>>& slot, T& self) {
    if (slot) return false;
    slot = self.template self<T>();
    return true;
}

// Persistent single instance: the object survives scene loads; a second copy destroys itself.
template <class T>
bool registerPersistent(std::type_identity_t<Ref<T>>& slot, T& self) {
    self.world().keepAcrossScenes(self.object());
    if (slot) {
        self.world().destroy(self.object());
        return false;
    }
    slot = self.template self<T>();
    return true;
}

// Generic base: the slot is filled unconditionally at creation. `Instance` finds or makes one.
template <class T>
class Singleton : public Component {
public:
    static Ref<T> Instance() {
        if (instance) return instance;
        World& world = World::current();
        Ref<T> found = world.findComponent<T>();
        if (found) {
            instance = found;
            return instance;
        }
        Object& o = world.newObject(std::string(typeName<T>()));
        o.addComponent<T>();
        world.create(o);
        instance = o.getComponent<T>();
        return instance;
    }

    void onCreate() override { instance = self<T>(); }

private:
    static inline InstanceSlot<T, Singleton> instance;
};

}  // namespace dustup
