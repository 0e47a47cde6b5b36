#pragma once
#include "platform/core/Component.h"

namespace dustup {

// A record of lives and score kept in level data; nothing in the game refers to it.
class SaveGameManager : public Component {
public:
    int live = 0;
    int score = 0;
};

}  // namespace dustup
