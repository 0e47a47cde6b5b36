#pragma once
#include "platform/core/Component.h"

namespace dustup {

// The menu scene's panels and the way out of the application; the logo shows only while none
// of the panels does, so that it never peeks out behind one.
class UIMainMenu : public Component {
public:
    // Level data
    Ref<Object> characterSelectPanel;
    Ref<Object> creditsPanel;
    Ref<Object> levelSelectPanel;
    Ref<Object> settingsPanel;
    Ref<Object> logo;

    void onStart() override;
    void onFrame() override;

    void CharacterSelectPanelOpen();
    void CloseCharacterPanel();
    void CreditsPanelOpen();
    void CreditsPanelClose();
    void CloseLevelPanel();
    void QuitGame();
};

}  // namespace dustup
