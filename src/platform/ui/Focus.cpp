/*
 * Moves a focus between the buttons and stepping sliders of one group of widgets at a time, for
 * input that steps and presses instead of pointing. Groups register with their world's Focus as
 * they enter the scene, and the latest usable one is on top. The focus is checked against that
 * group whenever it is asked for, so it needs no notice of widgets switched off or of a new group
 * on top. Moves and presses change no widget themselves; they hand back the button to be pressed,
 * if there is one.
 */
#include "platform/ui/Focus.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Kind.h"
#include "platform/core/Object.h"
#include "platform/core/PerWorld.h"
#include "platform/core/World.h"

namespace dustup {

DUSTUP_KIND(FocusGroup) { kind.field("onRequest", &FocusGroup::onRequest); }

DUSTUP_KIND(FocusSteps) { kind.field("stepDown", &FocusSteps::stepDown).field("stepUp", &FocusSteps::stepUp); }

namespace {

constexpr PerWorld<Focus> focusOfWorld;

bool isUnder(const Object* o, const Object& root) {
    for (; o; o = o->parent())
        if (o == &root) return true;
    return false;
}

// A slider counts only with an active FocusSteps on its own object; any other widget, or a slider
// without one, gives null and so cannot be a stop by this route.
FocusSteps* stepsOf(const Widget& w) {
    if (!dynamic_cast<const Slider*>(&w)) return nullptr;
    Ref<FocusSteps> steps = w.object().getComponent<FocusSteps>();
    return steps && steps->activeAndEnabled() ? steps.get() : nullptr;
}

bool isStepButton(const Button& b, const std::vector<FocusSteps*>& steps) {
    return std::any_of(steps.begin(), steps.end(),
                       [&](const FocusSteps* s) { return s->stepDown == &b || s->stepUp == &b; });
}

void collectSteps(Object& o, std::vector<FocusSteps*>& into) {
    // An inactive object ends the walk here, so its whole subtree is left out.
    if (!o.activeInScene()) return;
    for (const auto& c : o.components())
        if (auto* s = dynamic_cast<FocusSteps*>(c.get()); s && s->activeAndEnabled()) into.push_back(s);
    for (const auto& child : o.children()) collectSteps(*child, into);
}

// In tree order: the stepping sliders and the interactable buttons that step none of them.
void collectStops(Object& o, const std::vector<FocusSteps*>& steps, std::vector<Widget*>& into) {
    if (!o.activeInScene()) return;
    for (const auto& c : o.components()) {
        auto* w = dynamic_cast<Widget*>(c.get());
        if (!w || !w->activeAndEnabled()) continue;
        auto* b = dynamic_cast<Button*>(w);
        // A step button is reached through its slider by left and right, so it is no stop of its
        // own.
        if (b ? b->interactable && !isStepButton(*b, steps) : stepsOf(*w) != nullptr) into.push_back(w);
    }
    for (const auto& child : o.children()) collectStops(*child, steps, into);
}

Vec2 centre(const Widget& w) {
    Vec3 p = w.transform().position();
    return {p.x, p.y};
}

// Half the widget's extent across a move: its half-height for a move left or right.
float halfAcross(const Widget& w, bool movingAcross) {
    // The absolute value keeps the extent positive for a widget mirrored by a negative scale.
    Vec3 scale = w.transform().lossyScale();
    return 0.5f * (movingAcross ? std::fabs(w.size.y * scale.y) : std::fabs(w.size.x * scale.x));
}

// Added to the score of a stop not in line with the focus, twice for one outside the 45-degree
// cone, so that any in line comes first and any in the cone next.
constexpr float kOffLine = 1e6f;

}  // namespace

void FocusGroup::onEnterScene() { Focus::of(world()).groups_.push_back(this); }

// The list and entered_ hold plain pointers, so both must drop the group here or they would
// outlast it.
void FocusGroup::onLeaveScene() {
    Focus& focus = Focus::of(world());
    focus.groups_.erase(std::remove(focus.groups_.begin(), focus.groups_.end(), this), focus.groups_.end());
    if (focus.entered_ == this) focus.entered_ = nullptr;
}

Focus& Focus::of(World& world) { return focusOfWorld.in(world); }

// Searches from the group that entered the scene last; an onRequest group counts only while it is
// the entered one.
FocusGroup* Focus::topGroup() const {
    for (auto it = groups_.rbegin(); it != groups_.rend(); ++it)
        if ((*it)->activeAndEnabled() && (!(*it)->onRequest || *it == entered_)) return *it;
    return nullptr;
}

bool Focus::enterOrLeave() {
    if (leave()) return true;
    for (auto it = groups_.rbegin(); it != groups_.rend(); ++it)
        if ((*it)->onRequest && (*it)->activeAndEnabled()) {
            entered_ = *it;
            // Clearing the focus makes the next focused() start at the first stop of the current
            // group.
            focused_ = {};
            return true;
        }
    return false;
}

bool Focus::leave() {
    if (!inRequested()) return false;
    entered_ = nullptr;
    return true;
}

// entered_ alone is not enough: a later group may lie on top of the entered one, or it may be
// switched off.
bool Focus::inRequested() const { return entered_ && topGroup() == entered_; }

bool Focus::isStop(const Widget& w, const FocusGroup& group) const {
    if (!w.activeAndEnabled() || !isUnder(&w.object(), group.object())) return false;
    if (const auto* b = dynamic_cast<const Button*>(&w)) return b->interactable;
    return stepsOf(w) != nullptr;
}

// Refills and returns one shared list, so a result holds only until the next call, which focused()
// may also make. The steps are gathered over the whole group first, because a step button can come
// before its slider in the tree.
const std::vector<Widget*>& Focus::stops() {
    stops_.clear();
    if (FocusGroup* group = topGroup()) {
        steps_.clear();
        collectSteps(group->object(), steps_);
        collectStops(group->object(), steps_, stops_);
    }
    return stops_;
}

// Keeps the present focus while it is still a stop of the top group, else falls back to the first
// stop in tree order; null without a group or stops.
Widget* Focus::focused() {
    FocusGroup* group = topGroup();
    if (!group) return nullptr;
    if (focused_ && isStop(*focused_, *group)) return focused_.get();
    const std::vector<Widget*>& all = stops();
    focused_ = all.empty() ? Ref<Widget>() : all.front()->self<Widget>();
    return focused_.get();
}

bool Focus::setFocused(Widget& widget) {
    FocusGroup* group = topGroup();
    if (!group || !isStop(widget, *group)) return false;
    focused_ = widget.self<Widget>();
    return true;
}

FocusAction Focus::move(FocusDirection direction) {
    Widget* from = focused();
    if (!from) return {};
    // Left and right on a stepping slider leave the focus where it is and return its step button,
    // or null if that one is unset; up and down move on as from a button.
    if (FocusSteps* steps = stepsOf(*from);
        steps && (direction == FocusDirection::Left || direction == FocusDirection::Right)) {
        const Ref<Button>& step = direction == FocusDirection::Left ? steps->stepDown : steps->stepUp;
        return {step ? step.get() : nullptr};
    }
    if (Widget* to = nearestStop(stops(), *from, direction)) focused_ = to->self<Widget>();
    return {};
}

// The cast gives null for a focused slider as well as for no focus, so neither presses anything.
FocusAction Focus::press() { return {dynamic_cast<Button*>(focused())}; }

Widget* nearestStop(const std::vector<Widget*>& stops, const Widget& from, FocusDirection direction) {
    const bool across = direction == FocusDirection::Left || direction == FocusDirection::Right;
    const float sign = direction == FocusDirection::Left || direction == FocusDirection::Down ? -1.0f : 1.0f;
    Vec2 f = centre(from);
    Widget* best = nullptr;
    float bestScore = 0;
    for (Widget* w : stops) {
        if (w == &from) continue;
        Vec2 c = centre(*w);
        float ahead = sign * (across ? c.x - f.x : c.y - f.y);
        float aside = std::fabs(across ? c.y - f.y : c.x - f.x);
        // Drops stops behind, level with or less than one unit ahead of the focus.
        if (ahead < 1) continue;
        bool inLine = aside < halfAcross(from, across) + halfAcross(*w, across);
        bool inCone = ahead >= aside;  // within 45 degrees of the direction
        float score = (inLine ? 0 : inCone ? kOffLine : 2 * kOffLine) + ahead + (inLine ? 0 : 3 * aside);
        // The strict comparison lets the earlier stop in the list win a tie.
        if (!best || score < bestScore) best = w, bestScore = score;
    }
    return best;
}

}  // namespace dustup
