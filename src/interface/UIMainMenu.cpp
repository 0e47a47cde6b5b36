/*
 * Registers the menu's panel fields and button operations by name and runs the menu scene. The
 * panel operations only switch a panel's object on or off; onFrame then reads which panels are
 * active and shows or hides the logo to match, so no operation has to touch the logo.
 */
#include "interface/UIMainMenu.h"

#include "platform/core/Kind.h"
#include "platform/core/World.h"

namespace dustup {

DUSTUP_KIND(UIMainMenu) {
    kind.field("characterSelectPanel", &UIMainMenu::characterSelectPanel)
        .field("creditsPanel", &UIMainMenu::creditsPanel)
        .field("levelSelectPanel", &UIMainMenu::levelSelectPanel)
        .field("settingsPanel", &UIMainMenu::settingsPanel)
        .field("logo", &UIMainMenu::logo)
        .operation("CharacterSelectPanelOpen", &UIMainMenu::CharacterSelectPanelOpen)
        .operation("CloseCharacterPanel", &UIMainMenu::CloseCharacterPanel)
        .operation("CreditsPanelOpen", &UIMainMenu::CreditsPanelOpen)
        .operation("CreditsPanelClose", &UIMainMenu::CreditsPanelClose)
        .operation("CloseLevelPanel", &UIMainMenu::CloseLevelPanel)
        .operation("QuitGame", &UIMainMenu::QuitGame);
}

void UIMainMenu::onStart() {
    // The menu may be reached from a paused level.
    world().time().setTimeScale(1);
    world().application().setBackKeyLeaves(true);
}

void UIMainMenu::onFrame() {
    if (!logo) return;
    bool covered = false;
    // A panel left unset counts as closed. The settings panel has no operation here, yet it hides
    // the logo too, because its state is read every frame.
    for (const Ref<Object>* panel : {&characterSelectPanel, &creditsPanel, &levelSelectPanel, &settingsPanel})
        covered = covered || (*panel && (*panel)->activeSelf());
    // Equal means out of step: an active logo (true) with a panel open (true) is hidden; on the
    // next frame false and true differ, so setActive is not called again.
    if (logo->activeSelf() == covered) logo->setActive(!covered);
}

void UIMainMenu::CharacterSelectPanelOpen() { characterSelectPanel->setActive(true); }
void UIMainMenu::CloseCharacterPanel() { characterSelectPanel->setActive(false); }
void UIMainMenu::CreditsPanelOpen() { creditsPanel->setActive(true); }
void UIMainMenu::CreditsPanelClose() { creditsPanel->setActive(false); }
void UIMainMenu::CloseLevelPanel() { levelSelectPanel->setActive(false); }
void UIMainMenu::QuitGame() { world().application().quit(); }

}  // namespace dustup
