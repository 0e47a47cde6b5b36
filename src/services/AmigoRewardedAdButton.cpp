/*
 * Unlocks the Amigo choice, either from a rewarded show or at start from saved progress. Both ways
 * run GrantReward, so the panel ends in the same state.
 */
#include "services/AmigoRewardedAdButton.h"

#include "game/Progress.h"
#include "platform/core/Object.h"

namespace dustup {

DUSTUP_KIND(AmigoRewardedAdButton) {
    describeRewardedAdButton(kind);
    kind.field("amigoButton", &AmigoRewardedAdButton::amigoButton).required();
}

AmigoRewardedAdButton::AmigoRewardedAdButton() : RewardedAdButton("AmigoRewardedAdButton", "AmigoSelect", "") {}

void AmigoRewardedAdButton::onStart() {
    // An earlier unlock is replayed without any advertisement; recording it again comes with the
    // replay.
    if (characterUnlocked("Amigo")) GrantReward();
}

// Amigo unlocked: the advertisement for it goes away.
void AmigoRewardedAdButton::GrantReward() {
    amigoButton->interactable = true;
    _showAdButton->object().setActive(false);
    recordCharacterUnlocked("Amigo");
}

}  // namespace dustup
