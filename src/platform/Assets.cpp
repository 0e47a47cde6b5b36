/*
 * Releases a template's object tree when the template itself goes.
 */
#include "platform/Assets.h"

#include "platform/Object.h"

namespace dustup {

Template::~Template() {
    if (root && root->isTemplate()) root->releaseTree();
}

}  // namespace dustup
