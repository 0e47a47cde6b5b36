/*
 * Component calls that act through the owning object and its world.
 */
#include "platform/core/Component.h"

#include "platform/core/Object.h"
#include "platform/core/World.h"

namespace dustup {

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    changed_ = true;
    // Before creation or after destruction only the flags change, and the hook is not run.
    if (created_ && !destroyed_) onEnabledChanged();
}

void Component::notInAScene() const {
    fatal("component on template '" + object_->name + "' used as if it were in a scene");
}

void Component::followPlacement() {
    Object& o = *object_;
    // The object holds one follower, the latest; this flag records that different components have
    // asked.
    if (o.placementFollower_ && o.placementFollower_ != this) o.manyPlacementFollowers_ = true;
    o.placementFollower_ = this;
}

const std::string& Component::name() const { return object_->name; }

void Component::startRoutine(Routine routine) { world().startRoutine(*object_, std::move(routine)); }

}  // namespace dustup
