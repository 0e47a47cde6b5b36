#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/Widget.h"

namespace dustup {

struct PlayerSettings;

// The player's settings on a panel of the menu or the pause panel: the music and effects
// volumes and the touch controls' size and opacity as sliders with a step down and up,
// fullscreen, screen shake, aim assist, the fire mode and rumble as switches (rumble greyed where
// nothing can rumble), the frame cap and the language stepped through their choices, and a
// control per action that the next key or controller button pressed replaces (one another
// action has is swapped with it, and that row says so; the row's own button pressed again
// cancels the wait). The rows name the device in use: the keys, or the controller's buttons once
// it is played. Every change is saved at once in the player's settings file; a change made
// elsewhere (F11) shows at the next frame.
class SettingsPanel : public Component {
public:
    // Level data: the widgets that show the settings.
    Ref<Slider> musicSlider;
    Ref<Slider> effectsSlider;
    Ref<Slider> touchSizeSlider;
    Ref<Slider> touchOpacitySlider;
    Ref<Text> fullscreenText;   // "Fullscreen: on"
    Ref<Text> screenShakeText;  // "Screen shake: on"
    Ref<Text> aimAssistText;    // "Aim assist: nearest enemy"
    Ref<Text> fireModeText;     // "Fire: hold"
    Ref<Text> rumbleText;       // "Rumble: on"; the button on its object greys where nothing rumbles
    Ref<Text> frameCapText;     // "Frame cap: vsync", "Frame cap: 60 fps"
    Ref<Text> languageText;     // "Language: automatic", "Language: Deutsch"
    // One text per action, in the order up, down, left, right, dash, gun, back, fire: "Dash: Space"
    // (with the controller in use, "Dash: A").
    std::vector<Ref<Text>> keyTexts;
    // One label per slider, in the order music, effects, touch size, touch opacity: "Music: 70%".
    std::vector<Ref<Text>> valueTexts;
    // The panel it is opened from (the main menu, the pause panel): hidden while this one shows.
    Ref<Object> hideWhileOpen;

    void onStart() override;
    void onFrame() override;

    // Operations for the panel's buttons.
    void Open();
    void Close();
    void MusicDown();
    void MusicUp();
    void EffectsDown();
    void EffectsUp();
    void TouchSizeDown();
    void TouchSizeUp();
    void TouchOpacityDown();
    void TouchOpacityUp();
    void ToggleFullscreen();
    void ToggleScreenShake();
    void ToggleAimAssist();
    void ToggleFireMode();
    void ToggleRumble();
    // The next frame cap: vsync, 30, 60, 120, 240 frames a second, then vsync again.
    void NextFrameCap();
    // The next language: the system's, then each the game is written in.
    void NextLanguage();
    // Every setting back to its default, saved.
    void ResetToDefaults();
    // Waits for the next key or controller button and binds it to the action.
    void RebindUp() { listenFor(0); }
    void RebindDown() { listenFor(1); }
    void RebindLeft() { listenFor(2); }
    void RebindRight() { listenFor(3); }
    void RebindDash() { listenFor(4); }
    void RebindGun() { listenFor(5); }
    void RebindBack() { listenFor(6); }
    void RebindFire() { listenFor(7); }

private:
    void step(float PlayerSettings::*value, float by, float low, float high);
    void toggle(bool PlayerSettings::*flag);
    void listenFor(int action);
    void bind(std::size_t action, const std::string& pressed);
    void showKeys();
    void show();
    void save();

    int listening = -1;        // the action waiting for its key
    int swappedWith = -1;      // the action whose key the last binding took, given the old one
    int shownRevision = -1;    // the settings' revision the panel shows
    bool shownPad = false;     // the rows name the controller's buttons
    bool shownRumble = false;  // the rumble switch can be pressed
};

}  // namespace dustup
