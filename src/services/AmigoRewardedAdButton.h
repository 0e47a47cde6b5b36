#pragma once
#include "services/RewardedAdButton.h"

namespace dustup {

// Makes the Amigo choice of the character panel pressable, for this visit of the menu.
// There is no iOS unit: on iOS the service refuses the empty unit and the button stays
// disabled, so Amigo stays locked there unless the level data unlocks it.
class AmigoRewardedAdButton : public RewardedAdButton {
public:
    Ref<Button> amigoButton;

    AmigoRewardedAdButton();

protected:
    void GrantReward() override;
};

}  // namespace dustup
