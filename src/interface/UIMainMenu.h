#pragma once
#include "platform/core/Component.h"

namespace dustup {

// The menu scene's panels and the way out of the application.
class UIMainMenu : public Component {
public:
    // Level data
    Ref<Object> characterSelectPanel;
    Ref<Object> creditsPanel;
    Ref<Object> levelSelectPanel;

    void onStart() override;

    void CharacterSelectPanelOpen();
    void CloseCharacterPanel();
    void CreditsPanelOpen();
    void CreditsPanelClose();
    void CloseLevelPanel();
    void QuitGame();
};

}  // namespace dustup
