#pragma once
// Focus navigation: the way a keyboard or a game controller reaches the interface's buttons.
// While a panel marked with a FocusGroup shows, one of its widgets has the focus; the front end
// moves it toward a direction, presses it, and shows or hides it. The focus stops are the
// group's interactable buttons and its sliders that have FocusSteps (a slider is stepped with
// left and right; its step buttons are then no stops of their own). The last active group to
// have joined the scene holds the focus.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Widget.h"

namespace dustup {

class World;

// Marks a panel whose widgets take the focus while it shows.
class FocusGroup : public Component {
public:
    // Level data: the group takes the focus only when the player asks for it (Focus::enterOrLeave),
    // as the shop row beside play does, and not whenever it shows.
    bool onRequest = false;

protected:
    void onEnterScene() override;
    void onLeaveScene() override;
};

// On a slider's object: the buttons that step it down and up, which left and right press while
// the slider has the focus.
class FocusSteps : public Component {
public:
    Ref<Button> stepDown;
    Ref<Button> stepUp;
};

enum class FocusDirection { Left, Right, Up, Down };

// The widget to press for a focus press or a slider's step: a button, or null.
struct FocusAction {
    Button* button = nullptr;
};

class Focus {
public:
    // The focus of a world's interface.
    static Focus& of(World& world);

    // Whether a group shows: the keys and the pad then move the focus instead of playing.
    bool active() const { return topGroup() != nullptr; }
    // The focused widget, or null when no group shows; the first stop in tree order when the
    // focus was elsewhere (a panel just opened).
    Widget* focused();
    // The widget to outline this frame: the focused one while the focus is shown and it shows,
    // else null. The front end settles the focus (`focused`) before each frame.
    const Widget* outlined() const {
        return shown_ && focused_ && focused_->activeAndEnabled() ? focused_.get() : nullptr;
    }
    // Puts the focus on a stop of the group that shows; false (and unchanged) for any other.
    bool setFocused(Widget& widget);
    // Moves the focus to the nearest stop that way; on a stepping slider, left and right
    // name its step button instead (returned, to be pressed) and the focus stays.
    FocusAction move(FocusDirection direction);
    // The button a press of the focus presses: the focused button (none for a slider).
    FocusAction press();

    // The outline shows from a key or pad press until a touch or a click.
    bool shown() const { return shown_; }
    void setShown(bool shown) { shown_ = shown; }

    // The stops of the group that shows now, in tree order (refilled in place).
    const std::vector<Widget*>& stops();

    // Of the groups taken on request, the last that shows is entered (the focus on its first
    // stop) or, when it is the one entered, left; false when none shows.
    bool enterOrLeave();
    // Leaves the group entered on request while it holds the focus; false when it does not.
    bool leave();
    // Whether the group holding the focus was entered on request (play goes on beside it).
    bool inRequested() const;

private:
    friend class FocusGroup;
    FocusGroup* topGroup() const;
    bool isStop(const Widget& widget, const FocusGroup& group) const;

    std::vector<FocusGroup*> groups_;  // in the order they joined the scene
    FocusGroup* entered_ = nullptr;    // the group taken on request, until it is left
    Ref<Widget> focused_;
    std::vector<Widget*> stops_;
    std::vector<FocusSteps*> steps_;  // the group's stepping sliders' steps, while the stops are found
    bool shown_ = false;
};

// The nearest of `stops` from `from` toward `direction`: of those ahead of it and in line with it
// (their extents across the move overlap), the nearest ahead; else, of those within 45 degrees
// of the direction, else of any ahead, the least distance ahead plus three times the distance
// aside; null when none lies ahead.
Widget* nearestStop(const std::vector<Widget*>& stops, const Widget& from, FocusDirection direction);

}  // namespace dustup
