// The button presses of every world, after the first starts of a frame: a touch that began
// and ended on the same interactable button presses it. A button switched off or destroyed
// while held is not pressed by that touch.
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/core/World.h"
#include "platform/core/WorldPart.h"
#include "platform/ui/Widget.h"

namespace dustup {

namespace {

bool isInSubtree(const Object* o, const Object& root) {
    for (; o; o = o->parent())
        if (o == &root) return true;
    return false;
}

class ButtonPresses : public WorldPart {
public:
    explicit ButtonPresses(World& world) : world_(world) {
        world.followObjects(*this);
        world.hooks().afterStarts.emplace_back([this](float) { run(); });
    }

    void objectSwitched(Object& o) override {
        if (o.activeInScene()) return;
        for (auto& [finger, button] : pressed_)
            if (button && isInSubtree(&button->object(), o)) button = nullptr;
    }

    void objectDestroyed(Object& o) override {
        for (auto& [finger, button] : pressed_)
            if (button && &button->object() == &o) button = nullptr;
    }

private:
    void run() {
        for (const Touch& t : world_.input().touches()) {
            if (t.phase == TouchPhase::Began)
                began(t);
            else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled)
                ended(t);
        }
    }

    void began(const Touch& t) {
        // A began carried over from a frame without a step is still the same touch.
        bool known =
            std::any_of(pressed_.begin(), pressed_.end(), [&](const auto& p) { return p.first == t.fingerId; });
        if (known) return;
        // The last button in the list is the one drawn on top.
        const std::vector<Button*>& buttons = world_.buttons();
        for (auto it = buttons.rbegin(); it != buttons.rend(); ++it)
            if ((*it)->activeAndEnabled() && (*it)->interactable && (*it)->contains(t.position)) {
                pressed_.emplace_back(t.fingerId, *it);
                // The finger is the button's: play does not see it.
                world_.input().claimForButton(t.fingerId);
                return;
            }
    }

    void ended(const Touch& t) {
        for (auto it = pressed_.begin(); it != pressed_.end(); ++it) {
            if (it->first != t.fingerId) continue;
            Button* b = it->second;
            pressed_.erase(it);
            if (t.phase == TouchPhase::Ended && b && b->activeAndEnabled() && b->interactable &&
                b->contains(t.position))
                b->press();
            return;
        }
    }

    World& world_;
    std::vector<std::pair<int, Button*>> pressed_;  // finger id -> the button it began on
};

std::unique_ptr<WorldPart> makeButtonPresses(World& world) { return std::make_unique<ButtonPresses>(world); }
[[maybe_unused]] const bool joined = addWorldPart(&makeButtonPresses);

}  // namespace

}  // namespace dustup
