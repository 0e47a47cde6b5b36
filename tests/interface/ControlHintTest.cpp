// A hint names its control on the device in use: the key, the controller's button, nothing after
// a touch; an action's control follows the player's settings.
#include <gtest/gtest.h>

#include "interface/ControlHint.h"
#include "platform/services/PlayerFiles.h"
#include "platform/ui/Widget.h"
#include "support/Harness.h"

using namespace dustup;

namespace {

TEST(ControlHint, NamesTheControlOnTheDeviceInUse) {
    struct Case {
        const char* name;
        const char* action;
        Input::Device device;
        const char* shows;
    };
    // An empty action means the hint's own key and button are named. "Tab" and "leftshoulder" are
    // set in every case, so an action that wrongly fell back on them would show. The rebindings of
    // "fire" are also present throughout.
    const Case cases[] = {
        {"a fixed key", "", Input::Device::Keyboard, "Tab: shop"},
        {"a fixed button", "", Input::Device::Pad, "Left shoulder: shop"},
        {"after a touch", "", Input::Device::Touch, ""},
        {"an action's key", "back", Input::Device::Keyboard, "Escape: shop"},
        {"an action's button", "back", Input::Device::Pad, "B: shop"},
        {"an action's rebound key", "fire", Input::Device::Keyboard, "Left Shift: shop"},
        {"an action's rebound button", "fire", Input::Device::Pad, "Right shoulder: shop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh world for each case, so that the device in use and the text do not carry over
        // from the one before.
        test::Harness h;
        auto files = std::make_shared<PlayerFiles>(PlayerFiles::Paths{});
        files->settings().keys["fire"] = "Left Shift";
        files->settings().padButtons["fire"] = "rightshoulder";
        installPlayerFiles(h.world(), files);
        Object& o = h.object("Hint");
        Text& text = o.addComponent<Text>();
        // Filler text: finding it empty after the first frame proves that the hint cleared it, not
        // that nobody had written to it.
        text.text = "before";
        ControlHint& hint = o.addComponent<ControlHint>();
        hint.action = c.action;
        hint.key = "Tab";
        hint.padButton = "leftshoulder";
        hint.label = "shop";
        h.create(o);
        h.frames(1);
        EXPECT_EQ(text.text, "") << "nothing named before a key or a button";
        // Set only after the first frame, so each case passes from no named device to the one
        // under test.
        h.world().input().setDeviceInUse(c.device);
        h.frames(1);
        EXPECT_EQ(text.text, c.shows);
    }
}

TEST(ControlHint, FollowsARebindingAtTheNextFrame) {
    test::Harness h;
    auto files = std::make_shared<PlayerFiles>(PlayerFiles::Paths{});
    installPlayerFiles(h.world(), files);
    Object& o = h.object("Hint");
    Text& text = o.addComponent<Text>();
    ControlHint& hint = o.addComponent<ControlHint>();
    // No key or button is given here, so "Escape" can only come from the action's settings.
    hint.action = "back";
    hint.label = "pause";
    h.create(o);
    h.world().input().setDeviceInUse(Input::Device::Keyboard);
    h.frames(1);
    EXPECT_EQ(text.text, "Escape: pause");
    // The test keeps a share in the same PlayerFiles the world was given, so it can rebind in
    // place and then announce the change before the frame that must show it.
    files->settings().keys["back"] = "P";
    files->settingsChanged();
    h.frames(1);
    EXPECT_EQ(text.text, "P: pause");
}

}  // namespace
