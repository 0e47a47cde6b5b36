#include "services/AmigoRewardedAdButton.h"

namespace dustup {

DUSTUP_KIND(AmigoRewardedAdButton) {
    describeRewardedAdButton(kind);
    kind.field("amigoButton", &AmigoRewardedAdButton::amigoButton).required();
}

AmigoRewardedAdButton::AmigoRewardedAdButton() : RewardedAdButton("AmigoRewardedAdButton", "AmigoSelect", "") {}

void AmigoRewardedAdButton::GrantReward() { amigoButton->interactable = true; }

}  // namespace dustup
