#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/InstanceSlot.h"
#include "platform/ui/Widget.h"

namespace dustup {

// The name of the room just entered, shown on the display for a moment and then faded out.
class RoomBanner : public Component {
public:
    static inline InstanceSlot<RoomBanner> instance;

    Ref<Text> titleText;
    float showSeconds = 1.6f;  // at full strength
    float fadeSeconds = 0.6f;

    void onCreate() override;
    void onStart() override;
    void onFrame() override;

    // Shows `title`, unless it is the one already showing or just shown.
    void show(const std::string& title);

private:
    float shownFor = 0;
    Color colour{};
};

}  // namespace dustup
