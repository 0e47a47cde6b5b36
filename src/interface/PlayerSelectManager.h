#pragma once
#include "platform/core/Component.h"

namespace dustup {

// Switches on the character chosen in the menu, and its gun button, before the level's first
// frame; the others are switched off.
class PlayerSelectManager : public Component {
public:
    // Level data
    Ref<Object> goodPlayer;  // the three characters' objects: the chosen one is switched on
    Ref<Object> AmigoPlayer;
    Ref<Object> AngelEyesPlayer;
    Ref<Object> goodGunButton;  // and their on-screen gun buttons
    Ref<Object> amigoGunButton;
    Ref<Object> angelGunButton;

    void onStart() override;
};

}  // namespace dustup
