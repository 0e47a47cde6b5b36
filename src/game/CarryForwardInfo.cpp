/*
 * Registers the health and coin fields under their data names and offers the component for its
 * instance slot on creation.
 */
#include "game/CarryForwardInfo.h"

#include "platform/core/Kind.h"
#include "platform/core/Singleton.h"

namespace dustup {

DUSTUP_KIND(CarryForwardInfo) {
    kind.field("currentHealth", &CarryForwardInfo::currentHealth)
        .field("maxHealth", &CarryForwardInfo::maxHealth)
        .field("currentCoins", &CarryForwardInfo::currentCoins);
}

void CarryForwardInfo::onCreate() { registerIfAbsent(instance, *this); }

}  // namespace dustup
