#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace dustup {

// The menu's marker: a highlight frame kept behind the chosen character's portrait (the level
// panel's rows mark the cleared levels themselves, `LevelRow`).
class MenuMarks : public Component {
public:
    Ref<Object> highlight;
    std::vector<Ref<Object>> portraits;  // Good, Amigo, AngelEyes

    void onFrame() override;
};

}  // namespace dustup
