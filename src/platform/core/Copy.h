#pragma once
// Copies of object trees: spawning from templates and placing template instances.
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Kind.h"
#include "platform/core/Object.h"

namespace dustup {

class World;

// Where each object and component of a source tree went in its copy; references into the
// source tree are pointed at the copy, references outside it are kept. Kept in copying order;
// a map that is cleared and used again (as every spawn does) allocates nothing.
struct CopyMap {
    std::vector<std::pair<const Object*, Object*>> objects;
    std::vector<std::pair<const Component*, Component*>> components;

    // The copy of `c` or `o` when it lies in the copied trees; itself otherwise.
    std::shared_ptr<Component> mapped(const std::shared_ptr<Component>& c) const;
    Ref<Object> mapped(const Ref<Object>& o) const;
    void clear() {
        objects.clear();
        components.clear();
        sortedObjects_.clear();
        sortedComponents_.clear();
    }

private:
    // Small trees are searched in order; large ones (a whole scene) through a sorted copy made
    // at the first look-up. Null when `source` is not part of the copied trees.
    template <class T>
    static T* find(const std::vector<std::pair<const T*, T*>>& list, std::vector<std::pair<const T*, T*>>& sorted,
                   const T* source) {
        if (list.size() <= 32) {
            for (const auto& [from, to] : list)
                if (from == source) return to;
            return nullptr;
        }
        if (sorted.size() != list.size()) {
            sorted = list;
            std::sort(sorted.begin(), sorted.end());
        }
        auto it = std::lower_bound(sorted.begin(), sorted.end(), std::pair<const T*, T*>{source, nullptr});
        return it != sorted.end() && it->first == source ? it->second : nullptr;
    }
    mutable std::vector<std::pair<const Object*, Object*>> sortedObjects_;
    mutable std::vector<std::pair<const Component*, Component*>> sortedComponents_;
};

// Builds an uncreated copy of `source` (with its descendants) in `world` under `parent`.
Object& copyTree(World& world, const Object& source, Object* parent, CopyMap& map);
// Builds uncreated top-level copies of several trees in `world`; references between them are
// pointed at the copies too. Returns the copies in order.
std::vector<Object*> copyTrees(World& world, const std::vector<const Object*>& sources, CopyMap& map);
// A copy outside every scene (a template's objects), under `parent` or on its own.
std::shared_ptr<Object> copyDetached(const Object& source, Object* parent, CopyMap& map);
// Copies every registered field of `from` into `to` (two components of the same kind).
void copyFields(const Component& from, Component& to, const CopyMap& map);
// Empties every registered reference of `c` (objects, components, templates, and those inside
// values of the kinds above core, such as press actions),
// so that components naming each other keep nothing alive once their tree is let go.
void clearReferences(Component& c);

}  // namespace dustup
