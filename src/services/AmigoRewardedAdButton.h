#pragma once
#include "services/RewardedAdButton.h"

namespace dustup {

// Makes the Amigo choice of the character panel pressable; the unlock is kept in the player's
// progress, so that Amigo stays pressable in later runs.
// There is no iOS unit: on iOS the service refuses the empty unit and the button stays
// disabled, so Amigo stays locked there unless the level data unlocks it.
class AmigoRewardedAdButton : public RewardedAdButton {
public:
    // Level data
    Ref<Button> amigoButton;  // the character panel's Amigo choice, which the reward unlocks

    AmigoRewardedAdButton();

    void onStart() override;

protected:
    void GrantReward() override;
};

}  // namespace dustup
