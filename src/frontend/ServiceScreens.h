#pragma once
// The services' own full-screen pages over the game: the advertisement the local ads service
// plays, and the game services' leaderboards and achievements pages. This is their layout and
// their controls, in screen pixels (y up) like the widgets; the renderer draws them and the
// input mapper hands them the player's taps, so no touch reaches the game while one shows.
#include <string>

#include "platform/base/Application.h"
#include "platform/base/Math.h"

namespace dustup {

class LocalAdsService;
class GameServicesClient;

// A screen rectangle by its bottom-left corner.
struct ScreenBox {
    float x = 0, y = 0, width = 0, height = 0;
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

class ServiceScreens {
public:
    enum class Page { None, Advertisement, Leaderboards, Achievements };

    // Either service may be missing.
    ServiceScreens(LocalAdsService* ads, GameServicesClient* games) : ads_(ads), games_(games) {}

    // An advertisement covers everything, a services page too.
    Page page() const;
    bool showing() const { return page() != Page::None; }

    // Where the page and its control (Skip or Close) sit on a screen of this measure.
    static ScreenBox card(Page page, const Screen& screen);
    static ScreenBox control(Page page, const Screen& screen);
    // The lines a services page lists, at most this many.
    static constexpr int kRowsShown = 10;

    // What a tap or the back key did.
    enum class Action { None, SkippedAd, ClickedAd, ClosedPage };
    // A tap while a page shows: the control skips the advertisement or closes the page; a tap on
    // the advertisement's card is a click on it; anything else is swallowed.
    Action tap(Vec2 screenPoint, const Screen& screen);
    // The back key closes a services page; an advertisement plays on.
    Action back();
    // The keyboard's and the controller's way to the page's one control: a first key or pad
    // press shows the focus on it (there is nothing else to move to), and a press of the focus
    // then presses the control as a tap would; a touch or a click hides the focus.
    Action pressControl();
    // The focus belongs to the page it was shown on: a page closed takes it along.
    void setControlFocused(bool on) { focusedPage_ = on ? page() : Page::None; }
    bool controlFocused() const { return focusedPage_ != Page::None && focusedPage_ == page(); }

    LocalAdsService* ads() const { return ads_; }
    GameServicesClient* games() const { return games_; }

private:
    LocalAdsService* ads_;
    GameServicesClient* games_;
    Page focusedPage_ = Page::None;
};

}  // namespace dustup
