#pragma once
// Copies of object trees: spawning from templates and placing template instances.
#include <unordered_map>

#include "platform/Kind.h"
#include "platform/Object.h"

namespace dustup {

class World;

// Where each object and component of a source tree went in its copy; references into the
// source tree are pointed at the copy, references outside it are kept.
struct CopyMap {
    std::unordered_map<const Object*, Object*> objects;
    std::unordered_map<const Component*, Component*> components;
};

// Builds an uncreated copy of `source` (with its descendants) in `world` under `parent`.
Object& copyTree(World& world, const Object& source, Object* parent, CopyMap& map);
// Copies every registered field of `from` into `to` (two components of the same kind).
void copyFields(const Component& from, Component& to, const CopyMap& map);

}  // namespace dustup
