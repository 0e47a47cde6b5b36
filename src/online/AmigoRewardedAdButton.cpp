#include "online/AmigoRewardedAdButton.h"

#include "platform/core/Object.h"

namespace dustup {

DUSTUP_KIND(AmigoRewardedAdButton) {
    describeRewardedAdButton(kind);
    kind.field("amigoButton", &AmigoRewardedAdButton::amigoButton).required();
}

AmigoRewardedAdButton::AmigoRewardedAdButton() : RewardedAdButton("AmigoRewardedAdButton", "AmigoSelect", "") {}

// Amigo can be chosen until the menu is left; the advertisement stays, to be watched again.
void AmigoRewardedAdButton::grantReward() { amigoButton->interactable = true; }

}  // namespace dustup
