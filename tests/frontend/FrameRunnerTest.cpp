// The frame every front end runs takes up the player's settings when they change, each to the
// part that plays by it, and leaves them alone until they change again.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "frontend/FrameRunner.h"
#include "frontend/InputMapper.h"
#include "frontend/Screenshot.h"
#include "platform/services/PlayerFiles.h"
#include "support/Harness.h"

using namespace dustup;

namespace {

// One row per setting. The row's change writes the value into the player's settings, and taken
// looks at the part that should play by it, so a value that is stored but never passed on fails.
struct Setting {
    const char* name;
    std::function<void(PlayerSettings&)> change;
    std::function<bool()> taken;  // the consumer plays by the changed value
};

// Only the type and the scancode are filled in. The rest of the event stays zero, so the key's
// symbol is not set and a mapping has to go by the scancode.
SDL_Event key(Uint32 type, SDL_Scancode code) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    return e;
}

}  // namespace

TEST(FrameRunner, TakesUpEachPlayerSettingWhenItChanges) {
    test::Harness h;
    h.camera();
    Object& stick = h.object("Joystick");
    stick.addComponent<Joystick>().size = {200, 200, 0};
    h.create(stick);
    OffscreenCanvas canvas(1280, 720, nullptr);
    ASSERT_TRUE(canvas.ok());
    InputMapper input;
    PlayerFiles files(PlayerFiles::Paths{});
    // Both start empty, and an empty optional equals neither true nor 60, so these rows pass only
    // once the runner has called back with the new value.
    std::optional<bool> fullscreen;
    std::optional<int> frameCap;
    // The runner is given the address of files, and its callbacks write to the two optionals by
    // reference, so all of these are declared before it and outlive it.
    FrameRunner runner({.world = h.world(),
                        .window = nullptr,
                        .target = nullptr,
                        .input = input,
                        .renderer = canvas.renderer(),
                        .fit = canvas.fit(),
                        .files = &files,
                        .fullscreen = [&](bool on) { fullscreen = on; },
                        .frameCap = [&](int cap) { frameCap = cap; }});
    Renderer& renderer = canvas.renderer();
    auto frame = [&] {
        runner.takeUpSettings();
        runner.runFrame(1.0f / 60);
    };
    auto joystickHeld = [&] {
        for (const Touch& t : h.world().input().touches())
            if (t.fingerId == InputMapper::kJoystickFinger) return true;
        return false;
    };
    const Setting settings[] = {
        {"touch-control opacity", [](PlayerSettings& s) { s.touchControlOpacity = 0.8f; },
         [&] { return renderer.touchControlOpacity == 0.8f; }},
        {"touch-control size", [](PlayerSettings& s) { s.touchControlSize = 1.5f; },
         [&] { return h.world().input().touchControlScale() == 1.5f; }},
        {"fullscreen", [](PlayerSettings& s) { s.fullscreen = true; }, [&] { return fullscreen == true; }},
        {"frame cap", [](PlayerSettings& s) { s.frameCap = 60; }, [&] { return frameCap == 60; }},
        {"a key",
         [](PlayerSettings& s) {
             s.keys = {{"right", "L"}};
         },
         [&] {
             // Held is read before the key goes up. This check runs twice for its row, before and
             // after the change is announced, so the key is released and frames are run to keep
             // the first press out of the second answer.
             input.handle(key(SDL_KEYDOWN, SDL_SCANCODE_L), h.world(), canvas.fit());
             frame();
             bool held = joystickHeld();
             input.handle(key(SDL_KEYUP, SDL_SCANCODE_L), h.world(), canvas.fit());
             frame();
             frame();
             return held;
         }},
    };
    // One frame with the settings untouched, so that anything taken up at the start is done before
    // the first row changes a value.
    frame();
    for (const Setting& s : settings) {
        SCOPED_TRACE(s.name);
        // Changes are not undone, so later rows run with the earlier rows' values still in place.
        s.change(files.settings());
        frame();
        EXPECT_FALSE(s.taken()) << "taken up before the settings said they changed";
        files.settingsChanged();
        frame();
        EXPECT_TRUE(s.taken());
    }
}
