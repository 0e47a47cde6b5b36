#pragma once
#include "platform/core/Component.h"
#include "platform/core/InstanceSlot.h"
#include "platform/ui/Widget.h"

namespace dustup {

// The character choice and the level buttons of the menu. The choice outlives the menu scene:
// level scenes read `selectedCharacter` through `instance` after the menu is gone.
class SelectCharacter : public Component {
public:
    static inline InstanceSlot<SelectCharacter> instance;

    // Level data
    int selectedCharacter = 0;      // 0 none, 1 Good, 2 Amigo, 3 AngelEyes
    Ref<Button> levelSelectButton;  // opens the level panel; interactable once a character is chosen
    Ref<Object> levelSelectPanel;

    void onCreate() override;

    void GoodSelected();
    void AmigoSelected();
    void AngelEyesSelected();
    void LevelSelect();
    void LevelOneSelect();
    void LevelTwoSelect();
    void LevelThreeSelect();
};

}  // namespace dustup
