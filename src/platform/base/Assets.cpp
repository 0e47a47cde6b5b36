/*
 * Ties the release of a template's object tree to its destruction.
 */
#include "platform/base/Assets.h"

#include "platform/core/Object.h"

namespace dustup {

Template::~Template() {
    if (root && root->isTemplate()) root->releaseTree();
}

}  // namespace dustup
