/*
 * Runs the banner off one timer: show sets it to 0, onFrame advances it and derives the text's
 * alpha from it, and at the end of the fade the banner rests. onStart has to save the designed
 * alpha before hiding the text, since the fade scales that value.
 */
#include "game/RoomBanner.h"

#include "platform/core/Kind.h"
#include "platform/core/Singleton.h"
#include "platform/core/World.h"

namespace dustup {

DUSTUP_KIND(RoomBanner) {
    kind.instanceSlot(&RoomBanner::instance)
        .field("titleText", &RoomBanner::titleText)
        .field("showSeconds", &RoomBanner::showSeconds)
        .field("fadeSeconds", &RoomBanner::fadeSeconds);
}

void RoomBanner::onCreate() { registerIfAbsent(instance, *this); }

void RoomBanner::onStart() {
    if (!titleText) return;
    colour = titleText->color;
    // The timer starts at its end, so the banner stays hidden until show is called.
    shownFor = showSeconds + fadeSeconds;
    titleText->color.a = 0;
}

void RoomBanner::onFrame() {
    if (!titleText || shownFor >= showSeconds + fadeSeconds) return;
    shownFor += world().time().deltaTime();
    // With 1.6 seconds shown and 0.6 of fading, a timer at 1.9 gives 1 - 0.3 / 0.6 = 0.5. The last
    // frame can overshoot below 0, hence the clamp on the next line.
    float fade = shownFor <= showSeconds ? 1.0f : 1.0f - (shownFor - showSeconds) / fadeSeconds;
    titleText->color.a = colour.a * std::max(0.0f, fade);
}

void RoomBanner::show(const std::string& title) {
    if (!titleText || title.empty() || title == titleText->text) return;
    titleText->text = title;
    titleText->color.a = colour.a;
    shownFor = 0;
}

}  // namespace dustup
