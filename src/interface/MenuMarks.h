#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace dustup {

// The menu's markers: a highlight frame kept behind the chosen character's portrait, and a
// "cleared" mark switched on beside every level the player's progress holds as cleared.
class MenuMarks : public Component {
public:
    Ref<Object> highlight;
    std::vector<Ref<Object>> portraits;     // Good, Amigo, AngelEyes
    std::vector<Ref<Object>> clearedMarks;  // levels one to three

    void onFrame() override;
};

}  // namespace dustup
