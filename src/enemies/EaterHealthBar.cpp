/*
 * Divides the eater's current health by the amount read at start, every frame.
 */
#include "enemies/EaterHealthBar.h"

#include "platform/core/Kind.h"

namespace dustup {

DUSTUP_KIND(EaterHealthBar) {
    kind.field("eater", &EaterHealthBar::eater).required()
        .field("healthBar", &EaterHealthBar::healthBar).required();
}

void EaterHealthBar::onStart() { fullHealth = eater->eaterHealth; }

void EaterHealthBar::onFrame() {
    // A zero full health would divide by zero.
    if (fullHealth > 0) healthBar->setFillAmount(eater->eaterHealth / fullHealth);
}

}  // namespace dustup
