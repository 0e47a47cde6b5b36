/*
 * Checks that the settings panel shows the player's settings, changes them and writes them to disk
 * straight away. A rig builds the panel with its widgets over a temporary folder, and the tests
 * call the panel's operations or feed keys and devices to the input. The shown state is read from
 * the widgets, while the stored state is read by loading the file afresh, so the two are checked
 * apart. Changes that come from outside the panel, such as a key pressed, a device switched or a
 * setting altered in code, show after the next frame.
 */
#include <gtest/gtest.h>

#include "interface/SettingsPanel.h"
#include "platform/services/PlayerFiles.h"
#include "support/Harness.h"

using namespace dustup;
using namespace dustup::test;

namespace {

// A settings panel with its widgets, over player files kept in a temporary folder.
struct PanelRig {
    // Order matters: the player files are installed in the world and the widgets are wired before
    // the panel is created, and one frame then lets it fill its texts.
    PanelRig() {
        // Clears what an interrupted earlier run may have left, so the panel starts from default
        // settings.
        std::filesystem::remove_all(dir);
        files = std::make_shared<PlayerFiles>(PlayerFiles::Paths{dir / "settings.json", {}});
        installPlayerFiles(h.world(), files);
        Object& o = h.object("SettingsPanel");
        panel = &o.addComponent<SettingsPanel>();
        // Both helpers make a child object of the panel with one widget and return a reference to
        // that widget.
        auto slider = [&](const char* name) { return h.object(name, &o).addComponent<Slider>().self<Slider>(); };
        auto text = [&](const std::string& name) { return h.object(name, &o).addComponent<Text>().self<Text>(); };
        panel->musicSlider = slider("Music");
        panel->effectsSlider = slider("Effects");
        panel->touchSizeSlider = slider("TouchSize");
        panel->touchOpacitySlider = slider("TouchOpacity");
        panel->fullscreenText = text("Fullscreen");
        panel->screenShakeText = text("Shake");
        panel->aimAssistText = text("AimAssist");
        panel->fireModeText = text("FireMode");
        panel->rumbleText = text("Rumble");
        // The button sits on the same object as the rumble text, and the tests watch it being
        // greyed there.
        rumbleButton = &panel->rumbleText->object().addComponent<Button>();
        // Set before the panel is created, so the rumble row starts enabled and reads on.
        h.world().input().setRumbleAvailable(true);
        panel->frameCapText = text("FrameCap");
        panel->languageText = text("Language");
        // One row per action in the order of actions(), which the tests index by number: 0 is Up,
        // 4 Dash, 5 Gun, 6 Back and 7 Fire.
        for (const std::string& action : PlayerSettings::actions()) panel->keyTexts.push_back(text("Key " + action));
        // The order is fixed by index too: 0 is music, 1 effects, 2 touch size and 3 touch
        // opacity.
        for (const char* row : {"MusicLabel", "EffectsLabel", "TouchSizeLabel", "TouchOpacityLabel"})
            panel->valueTexts.push_back(text(row));
        h.create(o);
        h.frames(1);
    }
    ~PanelRig() { std::filesystem::remove_all(dir); }
    // Loads the files with a second PlayerFiles, so it sees only what has reached the disk. A
    // change held in memory by the panel's own files would not show here.
    PlayerSettings saved() const {
        PlayerFiles next(files->paths());
        EXPECT_TRUE(next.load().empty());
        return next.settings();
    }

    // A folder of each test's own: ctest runs the tests side by side.
    std::filesystem::path dir =
        std::filesystem::path(::testing::TempDir()) /
        ("dustup-settings-panel-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::shared_ptr<PlayerFiles> files;
    Harness h;
    SettingsPanel* panel = nullptr;
    Button* rumbleButton = nullptr;
};

TEST(SettingsPanel, StepsAndSwitchesShowAndSaveAtOnce) {
    PanelRig r;
    EXPECT_FLOAT_EQ(r.panel->musicSlider->value, 0.7f);
    EXPECT_EQ(r.panel->fullscreenText->text, "Fullscreen: off");
    EXPECT_EQ(r.panel->keyTexts[4]->text, "Dash: Space");

    // The music starts at 0.7 and goes up 0.1 a step, so twelve steps would make 1.9, but the
    // value stops at 1.
    for (int i = 0; i < 12; ++i) r.panel->MusicUp();  // held at the top
    r.panel->EffectsDown();
    r.panel->EffectsDown();
    // The lowest opacity is 0.1 and not 0, so the touch controls cannot be faded out entirely from
    // here.
    for (int i = 0; i < 20; ++i) r.panel->TouchOpacityDown();  // held at the bottom
    r.panel->TouchSizeUp();
    r.panel->ToggleFullscreen();
    r.panel->ToggleScreenShake();

    EXPECT_FLOAT_EQ(r.panel->musicSlider->value, 1);
    EXPECT_FLOAT_EQ(r.panel->effectsSlider->value, 0.8f);
    EXPECT_FLOAT_EQ(r.panel->touchOpacitySlider->value, 0.1f);
    EXPECT_EQ(r.panel->fullscreenText->text, "Fullscreen: on");
    EXPECT_EQ(r.panel->screenShakeText->text, "Screen shake: off");
    // Read once after all the changes, so it also shows that a later save keeps the earlier ones.
    PlayerSettings saved = r.saved();
    EXPECT_FLOAT_EQ(saved.musicVolume, 1);
    EXPECT_FLOAT_EQ(saved.effectsVolume, 0.8f);
    EXPECT_FLOAT_EQ(saved.touchControlOpacity, 0.1f);
    EXPECT_FLOAT_EQ(saved.touchControlSize, 1.1f);
    EXPECT_TRUE(saved.fullscreen);
    EXPECT_FALSE(saved.screenShake);
}

TEST(SettingsPanel, TheDeviceSwitchesSayTheirValueAndSaveAtOnce) {
    // A row of the table names the operation, the text and the setting through member pointers, so
    // a new switch needs only a new row.
    struct Case {
        const char* name;
        void (SettingsPanel::*toggle)();
        Ref<Text> SettingsPanel::*text;
        const char *before, *after;
        bool PlayerSettings::*value;
    };
    const Case cases[] = {
        {"aim assist", &SettingsPanel::ToggleAimAssist, &SettingsPanel::aimAssistText, "Aim assist: nearest enemy",
         "Aim assist: off", &PlayerSettings::aimAssist},
        {"fire mode", &SettingsPanel::ToggleFireMode, &SettingsPanel::fireModeText, "Fire: hold", "Fire: toggle",
         &PlayerSettings::toggleFire},
        {"rumble", &SettingsPanel::ToggleRumble, &SettingsPanel::rumbleText, "Rumble: on", "Rumble: off",
         &PlayerSettings::rumble},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PanelRig r;
        const Ref<Text>& text = r.panel->*c.text;
        EXPECT_EQ(text->text, c.before);
        // Taken from default settings, so the table need not say whether a switch starts on or
        // off. Fire mode, for one, is held as whether fire toggles.
        const bool was = PlayerSettings{}.*c.value;
        (r.panel->*c.toggle)();
        EXPECT_EQ(text->text, c.after);
        EXPECT_EQ(r.saved().*c.value, !was);
        (r.panel->*c.toggle)();
        // The second press must bring back both the text and the stored value, which shows a real
        // toggle and not a one-way set.
        EXPECT_EQ(text->text, c.before);
        EXPECT_EQ(r.saved().*c.value, was);
    }
}

TEST(SettingsPanel, RumbleIsGreyedAndOffWhereNothingCanRumble) {
    PanelRig r;
    EXPECT_TRUE(r.rumbleButton->interactable);
    r.h.world().input().setRumbleAvailable(false);  // the controller unplugged
    // The panel notices the missing controller when a frame runs, not at the moment it is
    // unplugged.
    r.h.frames(1);
    EXPECT_FALSE(r.rumbleButton->interactable);
    EXPECT_EQ(r.panel->rumbleText->text, "Rumble: off");
    // The row reads off, but the stored setting is still on. A press in this state must not flip
    // it, or rumble would be off when a controller comes back.
    r.panel->ToggleRumble();
    EXPECT_TRUE(r.saved().rumble) << "the setting is kept for the next controller";
    r.h.world().input().setRumbleAvailable(true);
    r.h.frames(1);
    EXPECT_TRUE(r.rumbleButton->interactable);
    EXPECT_EQ(r.panel->rumbleText->text, "Rumble: on");
}

// With the controller in use the rows name its buttons, and a button pressed rebinds as a key does.
TEST(SettingsPanel, WithTheControllerInUseTheRowsNameItsButtonsAndAButtonRebinds) {
    PanelRig r;
    Input& input = r.h.world().input();
    // The device in use decides whether the rows name keys or controller buttons, and the rows are
    // rewritten in the next frame.
    input.setDeviceInUse(Input::Device::Pad);
    r.h.frames(1);
    EXPECT_EQ(r.panel->keyTexts[0]->text, "Up: D-pad up");
    EXPECT_EQ(r.panel->keyTexts[4]->text, "Dash: A");
    EXPECT_EQ(r.panel->keyTexts[7]->text, "Fire: X");
    r.panel->RebindDash();
    EXPECT_EQ(r.panel->keyTexts[4]->text, "Dash: press a button");
    // A controller button arrives through the same call as a key, marked by the prefix "pad ",
    // while the setting stores the bare name "b".
    input.keyPressed("pad b");  // the back action's button
    r.h.frames(1);
    EXPECT_EQ(r.panel->keyTexts[4]->text, "Dash: B");
    // Dash had A and Back had B. Dash takes B, so Back is given A and no button serves two
    // actions.
    EXPECT_EQ(r.panel->keyTexts[6]->text, "Back: A (swapped)");
    PlayerSettings saved = r.saved();
    EXPECT_EQ(saved.padButtonFor(4), "b");
    EXPECT_EQ(saved.padButtonFor(6), "a");
    EXPECT_EQ(saved.keyFor(4), "Space") << "the keys keep theirs";

    input.setDeviceInUse(Input::Device::Keyboard);
    r.h.frames(1);
    // Back on the keyboard the row shows Space again, as the rebind above touched the controller's
    // table alone.
    EXPECT_EQ(r.panel->keyTexts[4]->text, "Dash: Space");
}

TEST(SettingsPanel, ARebindTakesTheNextKeyPressed) {
    PanelRig r;
    Input& input = r.h.world().input();
    r.panel->RebindDash();
    EXPECT_TRUE(input.listeningForKey());
    EXPECT_EQ(r.panel->keyTexts[4]->text, "Dash: press a key");
    r.h.frames(3);  // no key yet: still waiting
    EXPECT_TRUE(input.listeningForKey());

    // The key is only noted here. The panel picks it up in the next frame, then binds it, saves
    // and stops listening.
    input.keyPressed("Left Shift");
    r.h.frames(1);
    EXPECT_FALSE(input.listeningForKey());
    EXPECT_EQ(r.panel->keyTexts[4]->text, "Dash: Left Shift");
    EXPECT_EQ(r.saved().keyFor(4), "Left Shift");
    EXPECT_EQ(r.saved().keyFor(0), "W");  // the others keep their defaults

    // Closing the panel while it waits drops the wait.
    r.panel->RebindGun();
    // Without this the input would go on listening, and the next key pressed in play could be
    // taken for a binding.
    r.panel->Close();
    EXPECT_FALSE(input.listeningForKey());
    EXPECT_FALSE(r.panel->object().activeSelf());
}

TEST(SettingsPanel, AKeyAnotherActionHasIsSwappedAndThatRowSaysSo) {
    PanelRig r;
    r.panel->RebindDash();
    // Dash has Space and Gun has E by default. Dash takes E and Gun gets Space, so both actions
    // keep a key.
    r.h.world().input().keyPressed("E");  // the gun's key
    r.h.frames(1);
    EXPECT_EQ(r.saved().keyFor(4), "E");
    EXPECT_EQ(r.saved().keyFor(5), "Space") << "the gun takes the dash's old key";
    EXPECT_EQ(r.panel->keyTexts[5]->text, "Gun: Space (swapped)");
    EXPECT_EQ(r.panel->keyTexts[4]->text, "Dash: E");

    r.panel->RebindUp();
    r.h.world().input().keyPressed("Up");  // no other action's key
    r.h.frames(1);
    // The swap itself stays, with Gun still on Space, and just the note about it is dropped.
    EXPECT_EQ(r.panel->keyTexts[5]->text, "Gun: Space") << "the word goes with the next binding";
}

TEST(SettingsPanel, ARowsOwnButtonCancelsItsWait) {
    PanelRig r;
    Input& input = r.h.world().input();
    r.panel->RebindDash();
    // The second call on the same row ends the wait instead of starting a new one, and the old
    // binding comes back into view.
    r.panel->RebindDash();
    EXPECT_FALSE(input.listeningForKey());
    EXPECT_EQ(r.panel->keyTexts[4]->text, "Dash: Space");
    input.keyPressed("Escape");
    r.h.frames(1);
    EXPECT_EQ(r.saved().keyFor(4), "Space") << "a key after the cancel binds nothing";
}

TEST(SettingsPanel, ResetPutsEverySettingBackAndSlidersSayTheirValues) {
    PanelRig r;
    EXPECT_EQ(r.panel->valueTexts[0]->text, "Music: 70%");
    EXPECT_EQ(r.panel->valueTexts[2]->text, "Touch size: 1.0x");
    r.panel->MusicUp();
    r.panel->TouchSizeUp();
    r.panel->ToggleScreenShake();
    // A rebind is among the changes, so the reset has to restore the key table as well as the
    // sliders and switches.
    r.panel->RebindDash();
    r.h.world().input().keyPressed("K");
    r.h.frames(1);
    EXPECT_EQ(r.panel->valueTexts[0]->text, "Music: 80%");
    EXPECT_EQ(r.panel->valueTexts[2]->text, "Touch size: 1.1x");

    // Leaves a wait open on purpose, so that the reset has one to drop.
    r.panel->RebindGun();
    r.panel->ResetToDefaults();
    EXPECT_FALSE(r.h.world().input().listeningForKey()) << "a reset drops a pending wait";
    // Compares the whole settings value, so a field that the reset missed would fail here even if
    // no row shows it.
    EXPECT_EQ(r.saved(), PlayerSettings{});
    EXPECT_EQ(r.panel->valueTexts[0]->text, "Music: 70%");
    EXPECT_EQ(r.panel->keyTexts[4]->text, "Dash: Space");
    EXPECT_EQ(r.panel->keyTexts[5]->text, "Gun: E");
}

TEST(SettingsPanel, TheFrameCapStepsThroughItsChoicesAndComesRound) {
    PanelRig r;
    const struct {
        int cap;
        // The sixth step is 30 again, which shows the wrap past the end: 240 goes to 0, shown as
        // vsync, and 0 goes to 30.
        const char* shows;
    } steps[] = {{30, "Frame cap: 30 fps"},   {60, "Frame cap: 60 fps"}, {120, "Frame cap: 120 fps"},
                 {240, "Frame cap: 240 fps"}, {0, "Frame cap: vsync"},   {30, "Frame cap: 30 fps"}};
    EXPECT_EQ(r.panel->frameCapText->text, "Frame cap: vsync");
    for (const auto& step : steps) {
        r.panel->NextFrameCap();
        EXPECT_EQ(r.panel->frameCapText->text, step.shows);
        EXPECT_EQ(r.saved().frameCap, step.cap);
    }
    // 75 is not in the list, so there is no next choice to find, and the step lands on 0.
    r.files->settings().frameCap = 75;  // not a choice (only code could set it): back to the first
    r.panel->NextFrameCap();
    EXPECT_EQ(r.saved().frameCap, 0);
}

TEST(SettingsPanel, TheLanguageStepsFromTheSystemsThroughEachLanguage) {
    PanelRig r;
    const struct {
        const char* language;
        const char* shows;
    } steps[] = {{"en", "Language: English"},
                 {"es", "Language: Español"},
                 {"de", "Language: Deutsch"},
                 {"fr", "Language: Français"},
                 {"", "Language: automatic"}};
    EXPECT_EQ(r.panel->languageText->text, "Language: automatic");
    // Five presses go through the four languages and end on the automatic entry the panel began
    // with.
    for (const auto& step : steps) {
        r.panel->NextLanguage();
        EXPECT_EQ(r.panel->languageText->text, step.shows);
        EXPECT_EQ(r.saved().language, step.language);
    }
}

TEST(SettingsPanel, AChangeMadeElsewhereShowsAtTheNextFrame) {
    PanelRig r;
    EXPECT_EQ(r.panel->fullscreenText->text, "Fullscreen: off");
    r.files->settings().fullscreen = true;  // as the window's F11 does
    // Writing the field alone announces nothing. This call reports the change, and the panel's
    // texts follow in the next frame.
    r.files->settingsChanged();
    r.h.frames(1);
    EXPECT_EQ(r.panel->fullscreenText->text, "Fullscreen: on");
}

}  // namespace
