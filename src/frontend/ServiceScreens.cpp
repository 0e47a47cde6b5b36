/*
 * Decides which service page is on top, where its card and control lie, and what a tap, a control
 * press or the back key does to it. The page is not stored: page() works it out from the services
 * on each call, so closing a screen there is enough to change it here. Drawing and hit tests share
 * card() and control(), which keeps the button seen and the button pressed the same.
 */
#include "frontend/ServiceScreens.h"

#include <algorithm>

#include "platform/services/GameServices.h"
#include "platform/services/LocalAdsService.h"

namespace dustup {

ServiceScreens::Page ServiceScreens::page() const {
    // An advertisement comes over anything else, as the system's player would.
    if (ads_ && ads_->screen().showing) return Page::Advertisement;
    if (games_ && games_->leaderboardScreen()) return Page::Leaderboards;
    if (games_ && games_->achievementsScreen()) return Page::Achievements;
    return Page::None;
}

ScreenBox ServiceScreens::card(Page page, const Screen& screen) {
    auto w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
    // Sized to the reference screen, shrunk to fit a smaller one.
    float cw = page == Page::Advertisement ? std::min(720.0f, w * 0.8f) : std::min(760.0f, w * 0.9f);
    float ch = page == Page::Advertisement ? std::min(400.0f, h * 0.6f) : std::min(620.0f, h * 0.9f);
    return {(w - cw) * 0.5f, (h - ch) * 0.5f, cw, ch};
}

ScreenBox ServiceScreens::control(Page page, const Screen& screen) {
    if (page == Page::Advertisement) {
        // Skip sits in the screen's top-right corner, away from the card.
        auto w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
        return {w - 24 - 150, h - 24 - 60, 150, 60};
    }
    ScreenBox c = card(page, screen);
    // The card's top-right corner, as y runs up. On a 1280 by 720 screen the card is 760 by 620 at
    // (260, 50), which puts Close at (852, 586).
    return {c.x + c.width - 28 - 140, c.y + c.height - 28 - 56, 140, 56};
}

ServiceScreens::Action ServiceScreens::tap(Vec2 p, const Screen& screen) {
    Page now = page();
    if (now == Page::None) return Action::None;
    bool onControl = control(now, screen).contains(p);
    if (now == Page::Advertisement) {
        // The control is tested before the card, so a point inside both would skip and not count
        // as a click.
        if (onControl) {
            ads_->skip();
            return Action::SkippedAd;
        }
        if (card(now, screen).contains(p)) {
            ads_->click();
            return Action::ClickedAd;
        }
    } else if (onControl) {
        games_->closeScreen();
        return Action::ClosedPage;
    }
    return Action::None;
}

ServiceScreens::Action ServiceScreens::pressControl() {
    // Read before anything is closed, because skip() or closeScreen() can change what page()
    // answers.
    const Page now = page();
    setControlFocused(false);
    switch (now) {
        case Page::Advertisement:
            ads_->skip();
            return Action::SkippedAd;
        case Page::Leaderboards:
        case Page::Achievements:
            games_->closeScreen();
            return Action::ClosedPage;
        case Page::None:
            break;
    }
    return Action::None;
}

ServiceScreens::Action ServiceScreens::back() {
    Page now = page();
    // Leaving here for an advertisement also leaves its control's focus as it was.
    if (now != Page::Leaderboards && now != Page::Achievements) return Action::None;
    setControlFocused(false);
    games_->closeScreen();
    return Action::ClosedPage;
}

}  // namespace dustup
