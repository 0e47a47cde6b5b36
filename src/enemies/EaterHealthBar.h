#pragma once
#include "enemies/Eater.h"
#include "platform/core/Component.h"
#include "platform/ui/Widget.h"

namespace dustup {

// Shows an eater's health on a bar over it: the health left of the health it had before its
// first frame.
class EaterHealthBar : public Component {
public:
    // Level data
    Ref<Eater> eater;
    Ref<Image> healthBar;

    void onStart() override;
    void onFrame() override;

private:
    // State
    float fullHealth = 0;
};

}  // namespace dustup
