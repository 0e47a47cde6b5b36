#include "services/AmigoRewardedAdButton.h"

#include "game/Progress.h"

namespace dustup {

DUSTUP_KIND(AmigoRewardedAdButton) {
    describeRewardedAdButton(kind);
    kind.field("amigoButton", &AmigoRewardedAdButton::amigoButton).required();
}

AmigoRewardedAdButton::AmigoRewardedAdButton() : RewardedAdButton("AmigoRewardedAdButton", "AmigoSelect", "") {}

void AmigoRewardedAdButton::onStart() {
    if (characterUnlocked("Amigo")) GrantReward();
}

void AmigoRewardedAdButton::GrantReward() {
    amigoButton->interactable = true;
    recordCharacterUnlocked("Amigo");
}

}  // namespace dustup
