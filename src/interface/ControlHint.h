#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Input.h"

namespace dustup {

// A line that names a control on the device in use, on the Text of its object: "Tab: shop"
// while the keyboard is played, "Left shoulder: shop" once the controller is, nothing after a
// touch or a click (the on-screen controls speak for themselves there). The control is an
// action's key or button in the player's settings, or a fixed one.
class ControlHint : public Component {
public:
    // Level data.
    std::string action;     // an action of the player's settings ("back"); empty: the fixed controls below
    std::string key;        // the fixed key ("Tab")
    std::string padButton;  // the fixed controller button, by the window's name ("leftshoulder")
    std::string label;      // what the control does ("shop")

    void onStart() override;
    void onFrame() override;

private:
    void show();

    Input::Device shownDevice = Input::Device::Touch;
    int shownRevision = -1;  // the settings' revision shown
};

// A controller button as the player reads it ("a" is "A", "dpup" "D-pad up"); a name the game
// does not know is shown as it is.
std::string padButtonLabel(const std::string& name);

}  // namespace dustup
