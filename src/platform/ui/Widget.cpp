/*
 * Registers the widget kinds' level-data fields and gives the widgets their behaviour. A button
 * joins its world's button list on entering the scene and drops out on leaving; a press then runs
 * its action list. The joystick instead reads the input's touches itself each frame, keeps hold of
 * one finger and turns its offset from the centre into two axes.
 */
#include "platform/ui/Widget.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Copy.h"
#include "platform/core/Kind.h"
#include "platform/core/World.h"

namespace dustup {

template <class C>
static void describeWidget(KindBuilder<C>& kind) {
    kind.field("size", &C::size);
}

DUSTUP_KIND(Image) {
    describeWidget(kind);
    kind.field("sprite", &Image::sprite)
        .field("color", &Image::color)
        .field("fillAmount", &Image::fillAmount)
        .field("filled", &Image::filled)
        .field("worldSpace", &Image::worldSpace)
        .field("coverScreen", &Image::coverScreen)
        .field("edge", &Image::edge)
        .field("shade", &Image::shade);
}

DUSTUP_KIND(Text) {
    describeWidget(kind);
    kind.field("text", &Text::text)
        .field("font", &Text::font)
        .field("fontSize", &Text::fontSize)
        .field("color", &Text::color);
}

DUSTUP_KIND(Slider) {
    describeWidget(kind);
    kind.field("minValue", &Slider::minValue).field("maxValue", &Slider::maxValue).field("value", &Slider::value);
}

DUSTUP_KIND(Button) {
    describeWidget(kind);
    kind.field("interactable", &Button::interactable).field("onClick", &Button::onClick);
}

DUSTUP_KIND(Joystick) {
    describeWidget(kind);
    kind.field("handleRange", &Joystick::handleRange)
        .field("deadZone", &Joystick::deadZone)
        .field("color", &Joystick::color);
}

// The list is copied whole, so ids, operation names and attached calls carry over, and then each
// target is passed through the map. An attached call's captures still refer to whatever the
// original's did.
void FieldCodec<std::vector<Button::PressAction>>::copy(const Actions& from, Actions& to, const CopyMap& map) {
    to = from;
    for (auto& action : to) action.target = Ref<Component>(map.mapped(action.target.shared()));
}

// Absolute values keep a mirrored (negative) scale working; edges count as inside and rotation is
// ignored. At (200, 50), size 100 by 30 and scale 1 cover x 150 to 250 and y 35 to 65.
bool Widget::contains(Vec2 p) const {
    Vec3 c = transform().position();
    Vec3 s = transform().lossyScale();
    float hw = std::fabs(size.x * s.x) * 0.5f, hh = std::fabs(size.y * s.y) * 0.5f;
    return p.x >= c.x - hw && p.x <= c.x + hw && p.y >= c.y - hh && p.y <= c.y + hh;
}

void Image::setNativeSize() {
    if (!sprite) return;
    float scale = World::exists() ? World::current().settings().uiPixelScale : 1.0f;
    size = {static_cast<float>(sprite->width) * scale, static_cast<float>(sprite->height) * scale, 0};
}

void Slider::setMaxValue(float m) {
    maxValue = m;
    // Clamps again under the new maximum: a value of 8 drops to 5 when the maximum becomes 5, and
    // raising it later does not bring 8 back.
    setValue(value);
}

// std::clamp needs ordered bounds; with a minimum of 5 and a maximum of 3 the result is 5.
void Slider::setValue(float v) { value = std::clamp(v, minValue, std::max(minValue, maxValue)); }

int Button::addListener(std::function<void()> call) {
    PressAction a;
    a.call = std::move(call);
    // Ids count up from 1 for each button, so none equals the default 0 of an action that was not
    // added here.
    a.id = nextId_++;
    onClick.push_back(std::move(a));
    return onClick.back().id;
}

void Button::removeListener(int id) {
    onClick.erase(std::remove_if(onClick.begin(), onClick.end(), [id](const PressAction& a) { return a.id == id; }),
                  onClick.end());
}

void Button::removeAllListeners() {
    // Actions without a call, those that name a target and operation, stay.
    onClick.erase(
        std::remove_if(onClick.begin(), onClick.end(), [](const PressAction& a) { return a.call != nullptr; }),
        onClick.end());
}

void Button::press() {
    // Copied: an action may add or remove actions.
    std::vector<PressAction> actions = onClick;
    // A listener removed by an earlier action still runs in this press. `interactable` is not
    // tested here.
    for (auto& a : actions) {
        if (a.call) {
            a.call();
        } else if (a.target && a.target->kind()) {
            if (auto* op = a.target->kind()->operation(a.operation)) (*op)(*a.target);
        }
    }
}

void Button::onEnterScene() { world().buttons_.add(*this); }

void Button::onLeaveScene() {
    // A destroyed button is never pressed again. Its actions name components that often name
    // the button back; dropping them lets both records be freed.
    onClick.clear();
    world().buttons_.remove(*this);
}

// Each axis is clamped alone, so (1, 1) set directly stays as it is, longer than a dragged handle
// can give.
void Joystick::setAxes(float h, float v) {
    horizontal_ = std::clamp(h, -1.0f, 1.0f);
    vertical_ = std::clamp(v, -1.0f, 1.0f);
}

Vec3 Joystick::screenPosition() const {
    Vec3 p = transform().position();
    return {p.x, p.y, 0};
}

float Joystick::touchScale() const { return World::exists() ? World::current().input().touchControlScale() : 1.0f; }

// Hides Widget::contains, which is not virtual: a call through a Widget reference leaves out the
// touch scale.
bool Joystick::contains(Vec2 p) const {
    Vec3 c = transform().position();
    Vec3 s = transform().lossyScale();
    float k = 0.5f * touchScale();
    float hw = std::fabs(size.x * s.x) * k, hh = std::fabs(size.y * s.y) * k;
    return p.x >= c.x - hw && p.x <= c.x + hw && p.y >= c.y - hh && p.y <= c.y + hh;
}

// At least one pixel, since onFrame divides by it.
float Joystick::reach() const { return std::max(1.0f, 0.5f * std::min(size.x, size.y) * handleRange * touchScale()); }

void Joystick::onFrame() {
    // A finger that begins on the control drags its handle until lifted.
    const Input& input = world().input();
    for (const Touch& t : input.touches()) {
        // No `continue` here: the finger just taken sets the axes in this same frame.
        if (finger_ < 0 && t.phase == TouchPhase::Began && contains(t.position)) finger_ = t.fingerId;
        if (t.fingerId != finger_) continue;
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled) {
            finger_ = -1;
            setAxes(0, 0);
            return;
        }
        Vec3 c = screenPosition();
        const float r = reach();
        float h = (t.position.x - c.x) / r, v = (t.position.y - c.y) / r;
        float len = std::sqrt(h * h + v * v);
        // Keeps the direction and limits the length to 1: with a reach of 40, a finger 60 right
        // and 80 up gives (1.5, 2), length 2.5, hence (0.6, 0.8).
        if (len > 1) h /= len, v /= len;
        if (len < deadZone) h = v = 0;
        setAxes(h, v);
        return;
    }
    // Reached only when no touch in the list was the driving finger's. If it is no longer down, it
    // is let go here, or no new finger could take the control.
    if (finger_ >= 0 && !input.fingerIsDown(finger_)) {
        finger_ = -1;
        setAxes(0, 0);
    }
}

}  // namespace dustup
