#pragma once
#include "platform/core/Component.h"

namespace dustup {

// One step of the crocodile boss's action list: how long it lasts and what its throws are.
// Values only, no behaviour; each step sits on an object of its own so that level data can
// list the steps in order.
class BossActionCrocodile : public Component {
public:
    float actionLength = 0;     // seconds
    bool shouldThrow = false;   // the throws are cowboys (these win when both are set)
    bool shouldBubble = false;  // the throws are bubbles
};

}  // namespace dustup
