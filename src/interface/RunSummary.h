#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/Widget.h"

namespace dustup {

// The line of the level's end panels that sums up the run: the time played in the level, the
// cowboys brought down and the coins held. Written only while a panel shows it and only when a
// figure changed.
class RunSummary : public Component {
public:
    std::vector<Ref<Text>> statsTexts;

    void onStart() override;
    void onFrame() override;

private:
    double startedAt = 0;
    int shownSeconds = -1, shownKills = -1, shownCoins = -1;
};

}  // namespace dustup
