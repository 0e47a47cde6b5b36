/*
 * Stores which character was picked and unlocks the button that leads to the level panel, whose
 * rows then request a scene. The object registers itself in a static slot on creation, and that
 * slot is how MenuMarks and PlayerSelectManager read the choice. The choice operations can run
 * again at any time, the latest one winning.
 */
#include "interface/SelectCharacter.h"

#include "platform/core/Kind.h"
#include "platform/core/Singleton.h"
#include "platform/core/World.h"

namespace dustup {

DUSTUP_KIND(SelectCharacter) {
    kind.instanceSlot(&SelectCharacter::instance);
    kind.field("selectedCharacter", &SelectCharacter::selectedCharacter)
        .field("levelSelectButton", &SelectCharacter::levelSelectButton)
        .field("levelSelectPanel", &SelectCharacter::levelSelectPanel)
        .operation("GoodSelected", &SelectCharacter::GoodSelected)
        .operation("AmigoSelected", &SelectCharacter::AmigoSelected)
        .operation("AngelEyesSelected", &SelectCharacter::AngelEyesSelected)
        .operation("LevelSelect", &SelectCharacter::LevelSelect)
        .operation("LevelOneSelect", &SelectCharacter::LevelOneSelect)
        .operation("LevelTwoSelect", &SelectCharacter::LevelTwoSelect)
        .operation("LevelThreeSelect", &SelectCharacter::LevelThreeSelect);
}

void SelectCharacter::onCreate() { registerIfAbsent(instance, *this); }

// The number is shared: MenuMarks uses it, less one, as an index into its portraits, and
// PlayerSelectManager compares it directly.
void SelectCharacter::GoodSelected() {
    selectedCharacter = 1;
    levelSelectButton->interactable = true;
}

void SelectCharacter::AmigoSelected() {
    selectedCharacter = 2;
    levelSelectButton->interactable = true;
}

void SelectCharacter::AngelEyesSelected() {
    selectedCharacter = 3;
    levelSelectButton->interactable = true;
}

void SelectCharacter::LevelSelect() { levelSelectPanel->setActive(true); }

// The scene numbers are fixed here; LevelList picks these operations by name for the same three
// numbers.
void SelectCharacter::LevelOneSelect() { world().requestSceneLoad(1); }
void SelectCharacter::LevelTwoSelect() { world().requestSceneLoad(2); }
void SelectCharacter::LevelThreeSelect() { world().requestSceneLoad(3); }

}  // namespace dustup
