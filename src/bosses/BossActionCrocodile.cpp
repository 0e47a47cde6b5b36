/*
 * Binds the crocodile step's fields to their level data names; BossCrocodile copies both flags
 * while its step runs.
 */
#include "bosses/BossActionCrocodile.h"

#include "platform/core/Kind.h"

namespace dustup {

DUSTUP_KIND(BossActionCrocodile) {
    kind.field("actionLength", &BossActionCrocodile::actionLength)
        .field("shouldThrow", &BossActionCrocodile::shouldThrow)
        .field("shouldBubble", &BossActionCrocodile::shouldBubble);
}

}  // namespace dustup
