#pragma once
// User-interface widgets. A widget's object position is its centre in screen pixels
// ((0, 0) at the bottom left); `size` is its width and height in pixels.
#include <functional>
#include <string>
#include <vector>

#include "platform/base/Assets.h"
#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/core/Input.h"
#include "platform/core/Kind.h"

namespace dustup {

class Widget : public Component {
public:
    Vec3 size{100, 30, 0};
    // Whether a screen point lies inside the widget's rectangle.
    bool contains(Vec2 screenPoint) const;
};

class Image : public Widget {
public:
    SpriteRef sprite;
    Color color{};
    float fillAmount = 1;  // kept in [0, 1]
    bool filled = false;   // drawn as a bar filled from the left by fillAmount
    // Drawn in the world at its object's position through the main camera, `size` in world
    // units (a health bar over an enemy), instead of in screen pixels.
    bool worldSpace = false;
    // Drawn over the whole screen, centred and keeping its sprite's proportions, cut where it
    // runs past an edge (a backdrop on any screen shape); its position and size are not used.
    bool coverScreen = false;
    // Above 0: the sprite is a frame, drawn in nine parts. Its corners and sides, `edge` sprite
    // pixels deep, keep square pixels of a whole number of window pixels (the interface pixel
    // scale on this screen, rounded down); the sides are repeated along their length and the middle
    // stretched. 0: the whole sprite stretched over the widget.
    int edge = 0;
    // With some opacity: the whole screen is shaded with this colour before the image is drawn,
    // so that a panel sets back what lies behind it (the game while paused, the menu's logo).
    Color shade{0, 0, 0, 0};

    void setFillAmount(float f) { fillAmount = f < 0 ? 0 : (f > 1 ? 1 : f); }
    // Sizes the widget to its sprite's own size: its pixels times the running world's interface
    // pixel scale (1 outside a world).
    void setNativeSize();
};

class Text : public Widget {
public:
    std::string text;
    FontRef font;
    float fontSize = 24;
    Color color{};
};

class Slider : public Widget {
public:
    float minValue = 0;
    float maxValue = 1;
    float value = 0;
    // The maximum should be set before the value, which is kept within [min, max].
    void setMaxValue(float m);
    void setValue(float v);
};

// A button: pressed by a touch that begins and ends on it while it is interactable. Press
// actions come from level data or are attached in code.
class Button : public Widget {
public:
    bool interactable = true;

    struct PressAction {
        Ref<Component> target;       // level data: the component whose operation runs
        std::string operation;       // ... and that operation's name
        std::function<void()> call;  // attached in code
        int id = 0;
    };
    std::vector<PressAction> onClick;

    int addListener(std::function<void()> call);
    void removeListener(int id);
    void removeAllListeners();
    // Runs every press action in order (the platform calls it for a press).
    void press();

protected:
    void onEnterScene() override;
    void onLeaveScene() override;

private:
    int nextId_ = 1;
};

// A copy's actions name the copies of their targets; clearing drops every action.
template <>
struct FieldCodec<std::vector<Button::PressAction>> {
    using Actions = std::vector<Button::PressAction>;
    static constexpr FieldType type = FieldType::PressActions;
    static void copy(const Actions& from, Actions& to, const CopyMap& map);
    static void clear(Actions& value) { value.clear(); }
};

// The on-screen joystick: two axes in [-1, 1], 0 when centred. A finger that begins on its
// area drives it; a platform layer or a test may also set the axes directly.
class Joystick : public Widget {
public:
    float handleRange = 1;  // fraction of the half-size the handle may travel
    float deadZone = 0;
    Color color{1, 1, 1, 1};  // tints base and handle; a low alpha lets what is under it show

    float Horizontal() const { return horizontal_; }
    float Vertical() const { return vertical_; }
    void setAxes(float horizontal, float vertical);
    // Screen position of the control's centre, pixels.
    Vec3 screenPosition() const;
    // The control's size on screen is its laid-out size times the player's touch-control size
    // (the input's touch-control scale); its area and the handle's reach grow with it.
    float touchScale() const;
    bool contains(Vec2 screenPoint) const;
    // Pixels from the centre to the handle's farthest travel.
    float reach() const;
    // Whether the touch is the control's: the finger driving it, or, while none does, one that
    // begins on its area (taken at the control's next frame).
    bool holds(const Touch& t) const {
        return t.fingerId == finger_ || (finger_ < 0 && t.phase == TouchPhase::Began && contains(t.position));
    }

    void onFrame() override;

private:
    float horizontal_ = 0, vertical_ = 0;
    int finger_ = -1;
};

}  // namespace dustup
