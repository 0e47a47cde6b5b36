#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace dustup {

// One row of the level panel: the level's scene, and its mark shown while the player's
// progress holds the level as cleared.
class LevelRow : public Component {
public:
    // Level data
    int scene = 0;  // build index
    Ref<Object> clearedMark;

    void onFrame() override;

    // Loads the row's scene: the select operation of every level beyond the first three.
    void Select();
};

}  // namespace dustup
