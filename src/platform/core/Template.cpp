/*
 * Releases a template's object tree as it dies.
 */
#include "platform/core/Template.h"

#include "platform/core/Object.h"

namespace dustup {

// Root is null in a default-made Template.
Template::~Template() {
    if (root && root->isTemplate()) root->releaseTree();
}

}  // namespace dustup
