#pragma once
// Copies of object trees: spawning from templates and placing template instances.
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Kind.h"
#include "platform/core/Object.h"

namespace dustup {

class World;

// Where each object and component of a source tree went in its copy; references into the
// source tree are pointed at the copy, references outside it are kept.
struct CopyMap {
    std::unordered_map<const Object*, Object*> objects;
    std::unordered_map<const Component*, Component*> components;

    // The copy of `c` or `o` when it lies in the copied trees; itself otherwise.
    std::shared_ptr<Component> mapped(const std::shared_ptr<Component>& c) const;
    Ref<Object> mapped(const Ref<Object>& o) const;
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
