#include "platform/core/Component.h"

#include "platform/core/Object.h"
#include "platform/core/World.h"

namespace dustup {

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (created_ && !destroyed_) onEnabledChanged();
}

void Component::notInAScene() const {
    fatal("component on template '" + object_->name + "' used as if it were in a scene");
}

const std::string& Component::name() const { return object_->name; }

void Component::startRoutine(Routine routine) { world().startRoutine(*object_, std::move(routine)); }

}  // namespace dustup
