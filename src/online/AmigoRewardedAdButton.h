#pragma once
#include "online/RewardedAdButton.h"

namespace dustup {

// Makes the Amigo choice of the character panel pressable for this visit of the menu: the
// unlock is not kept, and a menu shown again starts with Amigo locked as its level data has it.
// There is no iOS unit: on iOS the service refuses the empty unit and the button stays
// disabled, so Amigo stays locked there unless the level data unlocks it.
class AmigoRewardedAdButton : public RewardedAdButton {
public:
    // Level data
    Ref<Button> amigoButton;  // the character panel's Amigo choice, which the reward unlocks

    AmigoRewardedAdButton();

protected:
    void grantReward() override;
};

}  // namespace dustup
