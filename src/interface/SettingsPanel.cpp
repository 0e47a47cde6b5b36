/*
 * Edits the player's settings in place and mirrors them in sliders, texts and key rows. Button
 * operations change a value through step(), toggle() or a direct write and end in save(), which
 * redraws, applies the touch size and stores the file. Rebinding takes two stages: listenFor()
 * marks an action as waiting, and onFrame() hands the next pressed key to bind(). onFrame() also
 * redraws when the settings' revision, the device in use or the rumble support differs from what
 * show() last recorded.
 */
#include "interface/SettingsPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "interface/ControlHint.h"
#include "platform/base/Catalogue.h"
#include "platform/base/Logger.h"
#include "platform/core/Kind.h"
#include "platform/core/PerWorld.h"
#include "platform/core/World.h"
#include "platform/services/PlayerFiles.h"

namespace dustup {

DUSTUP_KIND(SettingsPanel) {
    kind.field("musicSlider", &SettingsPanel::musicSlider)
        .field("effectsSlider", &SettingsPanel::effectsSlider)
        .field("touchSizeSlider", &SettingsPanel::touchSizeSlider)
        .field("touchOpacitySlider", &SettingsPanel::touchOpacitySlider)
        .field("fullscreenText", &SettingsPanel::fullscreenText)
        .field("screenShakeText", &SettingsPanel::screenShakeText)
        .field("aimAssistText", &SettingsPanel::aimAssistText)
        .field("fireModeText", &SettingsPanel::fireModeText)
        .field("rumbleText", &SettingsPanel::rumbleText)
        .field("frameCapText", &SettingsPanel::frameCapText)
        .field("languageText", &SettingsPanel::languageText)
        .field("keyTexts", &SettingsPanel::keyTexts)
        .field("valueTexts", &SettingsPanel::valueTexts)
        .field("hideWhileOpen", &SettingsPanel::hideWhileOpen)
        .operation("Open", &SettingsPanel::Open)
        .operation("Close", &SettingsPanel::Close)
        .operation("MusicDown", &SettingsPanel::MusicDown)
        .operation("MusicUp", &SettingsPanel::MusicUp)
        .operation("EffectsDown", &SettingsPanel::EffectsDown)
        .operation("EffectsUp", &SettingsPanel::EffectsUp)
        .operation("TouchSizeDown", &SettingsPanel::TouchSizeDown)
        .operation("TouchSizeUp", &SettingsPanel::TouchSizeUp)
        .operation("TouchOpacityDown", &SettingsPanel::TouchOpacityDown)
        .operation("TouchOpacityUp", &SettingsPanel::TouchOpacityUp)
        .operation("ToggleFullscreen", &SettingsPanel::ToggleFullscreen)
        .operation("ToggleScreenShake", &SettingsPanel::ToggleScreenShake)
        .operation("ToggleAimAssist", &SettingsPanel::ToggleAimAssist)
        .operation("ToggleFireMode", &SettingsPanel::ToggleFireMode)
        .operation("ToggleRumble", &SettingsPanel::ToggleRumble)
        .operation("NextFrameCap", &SettingsPanel::NextFrameCap)
        .operation("NextLanguage", &SettingsPanel::NextLanguage)
        .operation("ResetToDefaults", &SettingsPanel::ResetToDefaults)
        .operation("RebindUp", &SettingsPanel::RebindUp)
        .operation("RebindDown", &SettingsPanel::RebindDown)
        .operation("RebindLeft", &SettingsPanel::RebindLeft)
        .operation("RebindRight", &SettingsPanel::RebindRight)
        .operation("RebindDash", &SettingsPanel::RebindDash)
        .operation("RebindGun", &SettingsPanel::RebindGun)
        .operation("RebindBack", &SettingsPanel::RebindBack)
        .operation("RebindFire", &SettingsPanel::RebindFire);
}

namespace {

// Slider steps: a tenth of the volume range, a tenth of the size and opacity ranges' units.
constexpr float kVolumeStep = 0.1f;
constexpr float kTouchStep = 0.1f;

// Indexed by action number, so the order must match PlayerSettings::actions() and the numbers
// passed to listenFor().
const char* const kActionLabels[] = {playerText("Up"),   playerText("Down"), playerText("Left"), playerText("Right"),
                                     playerText("Dash"), playerText("Gun"),  playerText("Back"), playerText("Fire")};

// Without player files (a test world) the panel works on settings of the world's own.
constexpr PerWorld<PlayerSettings, SettingsPanel> unsaved;

// Returns a reference to the live settings, so writing through it changes them at once; save()
// must follow for the panel and the file to catch up.
PlayerSettings& current() {
    PlayerFiles* files = installedPlayerFiles();
    return files ? files->settings() : *unsaved;
}

void showValue(const Ref<Slider>& slider, float low, float high, float value) {
    if (!slider) return;
    slider->minValue = low;
    slider->setMaxValue(high);
    slider->setValue(value);
}

void showSwitch(const Ref<Text>& text, const char* label, bool on, const char* onText = playerText("on"),
                const char* offText = playerText("off")) {
    if (text) text->text = std::string(label) + ": " + (on ? onText : offText);
}

// "Music: 70%", "Touch size: 1.2x".
void showLabel(const std::vector<Ref<Text>>& texts, std::size_t row, const char* label, float value, bool percent) {
    // A panel may leave out rows: a short list or an unset text is skipped.
    if (row >= texts.size() || !texts[row]) return;
    char buf[48];
    if (percent)
        std::snprintf(buf, sizeof buf, "%s: %d%%", label, static_cast<int>(std::lround(value * 100)));
    else
        std::snprintf(buf, sizeof buf, "%s: %.1fx", label, static_cast<double>(value));
    texts[row]->text = buf;
}

// A cap of 0 stands for vsync; any other number is shown as a rate, so 60 gives "60 fps".
void showFrameCap(const Ref<Text>& text, int cap) {
    if (!text) return;
    char rate[32];
    std::snprintf(rate, sizeof rate, playerText("%d fps"), cap);
    text->text = std::string(playerText("Frame cap")) + ": " + (cap == 0 ? playerText("vsync") : rate);
}

// Each language by its own name, in the order of PlayerSettings::languages().
const char* const kLanguageNames[] = {"English", "Español", "Deutsch", "Français"};

// A language that is not in the list shows as automatic. The position found also indexes
// kLanguageNames, so a language added to the settings needs its name added there at the same
// place.
void showLanguage(const Ref<Text>& text, const std::string& language) {
    if (!text) return;
    const auto& languages = PlayerSettings::languages();
    auto at = std::find(languages.begin(), languages.end(), language);
    text->text = std::string(playerText("Language")) + ": " +
                 (at == languages.end() ? playerText("automatic") : kLanguageNames[at - languages.begin()]);
}

// Without player files this stays -1, the same value show() records, so onFrame() sees no change
// in revision.
int revisionNow() {
    PlayerFiles* files = installedPlayerFiles();
    return files ? files->settingsRevision() : -1;
}

}  // namespace

void SettingsPanel::onStart() { show(); }

void SettingsPanel::onFrame() {
    const Input& input = world().input();
    if (revisionNow() != shownRevision || input.padInUse() != shownPad || input.rumbleAvailable() != shownRumble)
        show();
    if (listening < 0) return;
    const std::string& key = world().input().pressedKey();
    if (key.empty()) return;
    // The order matters: bind() needs the waiting action, and listening must be cleared before
    // save() redraws, because showKeys() skips the waiting row and would leave its prompt
    // standing.
    bind(static_cast<std::size_t>(listening), key);
    listening = -1;
    world().input().setListeningForKey(false);
    save();
}

// A key (or controller button) another action has goes to this one, and that action takes this
// one's old key (button).
void SettingsPanel::bind(std::size_t action, const std::string& pressed) {
    // The prefix on the pressed name decides which set of bindings changes, whatever device the
    // rows show at the moment. Keys and controller buttons never swap with each other.
    PlayerSettings& s = current();
    const bool pad = pressed.starts_with(Input::kPadButtonPrefix);
    const std::string control = pad ? pressed.substr(Input::kPadButtonPrefix.size()) : pressed;
    auto boundTo = [&](std::size_t a) -> const std::string& { return pad ? s.padButtonFor(a) : s.keyFor(a); };
    auto& bindings = pad ? s.padButtons : s.keys;
    const auto& actions = PlayerSettings::actions();
    // A copy, not a reference: the loop and the last line write to the bindings the reference
    // could point into.
    const std::string old = boundTo(action);
    swappedWith = -1;
    for (std::size_t other = 0; other < actions.size(); ++other)
        if (other != action && boundTo(other) == control) {
            // With Up on W and Down on S, pressing S for Up gives Down W here and Up S after the
            // loop, and marks Down as swapped. Pressing the action's present key swaps nothing.
            bindings[actions[other]] = old;
            swappedWith = static_cast<int>(other);
        }
    bindings[actions[action]] = control;
}

void SettingsPanel::Open() {
    if (hideWhileOpen) hideWhileOpen->setActive(false);
    object().setActive(true);
    // Settings may have changed while the panel was inactive, and a prompt left by a rebinding
    // that Close() cut short is overwritten here.
    show();
}

void SettingsPanel::Close() {
    // Ends a pending rebinding, so that a key pressed after closing is not taken as a binding.
    listening = -1;
    world().input().setListeningForKey(false);
    object().setActive(false);
    if (hideWhileOpen) hideWhileOpen->setActive(true);
}

// The limits in these eight operations repeat the slider ranges in show(); change both together.
void SettingsPanel::MusicDown() { step(&PlayerSettings::musicVolume, -kVolumeStep, 0, 1); }
void SettingsPanel::MusicUp() { step(&PlayerSettings::musicVolume, kVolumeStep, 0, 1); }
void SettingsPanel::EffectsDown() { step(&PlayerSettings::effectsVolume, -kVolumeStep, 0, 1); }
void SettingsPanel::EffectsUp() { step(&PlayerSettings::effectsVolume, kVolumeStep, 0, 1); }
void SettingsPanel::TouchSizeDown() { step(&PlayerSettings::touchControlSize, -kTouchStep, 0.5f, 2); }
void SettingsPanel::TouchSizeUp() { step(&PlayerSettings::touchControlSize, kTouchStep, 0.5f, 2); }
void SettingsPanel::TouchOpacityDown() { step(&PlayerSettings::touchControlOpacity, -kTouchStep, 0.1f, 1); }
void SettingsPanel::TouchOpacityUp() { step(&PlayerSettings::touchControlOpacity, kTouchStep, 0.1f, 1); }

void SettingsPanel::ToggleFullscreen() { toggle(&PlayerSettings::fullscreen); }

void SettingsPanel::ToggleScreenShake() { toggle(&PlayerSettings::screenShake); }

void SettingsPanel::ToggleAimAssist() { toggle(&PlayerSettings::aimAssist); }

void SettingsPanel::ToggleFireMode() { toggle(&PlayerSettings::toggleFire); }

void SettingsPanel::ToggleRumble() {
    // Without rumble support the stored choice is left as it is, though the row reads off.
    if (world().input().rumbleAvailable()) toggle(&PlayerSettings::rumble);
}

void SettingsPanel::toggle(bool PlayerSettings::*flag) {
    current().*flag = !(current().*flag);
    save();
}

void SettingsPanel::NextFrameCap() {
    const std::vector<int>& caps = PlayerSettings::frameCaps();
    auto at = std::find(caps.begin(), caps.end(), current().frameCap);
    // The last cap, or one that is not in the list, goes back to the first. The end checks come
    // before at + 1 is read.
    current().frameCap = at == caps.end() || at + 1 == caps.end() ? caps.front() : *(at + 1);
    save();
}

void SettingsPanel::NextLanguage() {
    const auto& languages = PlayerSettings::languages();
    auto at = std::find(languages.begin(), languages.end(), current().language);
    // A language that is not in the list moves on to the first one, and at + 1 is read only after
    // both end checks.
    current().language = at == languages.end() ? languages.front() : at + 1 == languages.end() ? "" : *(at + 1);
    save();
}

void SettingsPanel::ResetToDefaults() {
    listening = -1;
    world().input().setListeningForKey(false);
    // Replaces the whole record, key and button bindings included, not just the values with
    // sliders.
    current() = PlayerSettings{};
    swappedWith = -1;
    save();
}

// The sign of `by` gives the direction and its size the grid. From 0.7 a step of 0.1 gives 0.8 /
// 0.1 = 8 and so 0.8; a value off the grid, 0.73, gives 8.3, rounds to 8 and also ends at 0.8. The
// limits are applied last, so 1.0 plus a step stays at 1. `by` must not be zero, as it is the
// divisor.
void SettingsPanel::step(float PlayerSettings::*value, float by, float low, float high) {
    float& v = current().*value;
    // Kept on the step grid, so that ten steps up and ten down come back to the same value.
    v = std::clamp(std::round((v + by) / std::abs(by)) * std::abs(by), low, high);
    save();
}

void SettingsPanel::listenFor(int action) {
    // A second press on the same row cancels, and show() puts its key back in place of the prompt.
    if (listening == action) {
        listening = -1;
        world().input().setListeningForKey(false);
        return show();
    }
    // The prompt is written directly, because showKeys() passes over the row while its action is
    // waiting. The action still waits if the row has no text.
    listening = action;
    world().input().setListeningForKey(true);
    if (action < static_cast<int>(keyTexts.size()) && keyTexts[static_cast<std::size_t>(action)])
        keyTexts[static_cast<std::size_t>(action)]->text =
            std::string(kActionLabels[action]) + ": " +
            (world().input().padInUse() ? playerText("press a button") : playerText("press a key"));
}

// Redraws everything from the settings without changing them, and records the state it drew from,
// which onFrame() compares against.
void SettingsPanel::show() {
    const PlayerSettings& s = current();
    showValue(musicSlider, 0, 1, s.musicVolume);
    showValue(effectsSlider, 0, 1, s.effectsVolume);
    showValue(touchSizeSlider, 0.5f, 2, s.touchControlSize);
    showValue(touchOpacitySlider, 0.1f, 1, s.touchControlOpacity);
    showSwitch(fullscreenText, playerText("Fullscreen"), s.fullscreen);
    showSwitch(screenShakeText, playerText("Screen shake"), s.screenShake);
    showSwitch(aimAssistText, playerText("Aim assist"), s.aimAssist, playerText("nearest enemy"));
    showSwitch(fireModeText, playerText("Fire"), s.toggleFire, playerText("toggle"), playerText("hold"));
    const Input& input = world().input();
    // Read once and kept, so that the text, the button and onFrame()'s comparison agree. The row
    // reads on only if rumble is both chosen and available.
    shownRumble = input.rumbleAvailable();
    showSwitch(rumbleText, playerText("Rumble"), s.rumble && shownRumble);
    if (rumbleText)
        if (Ref<Button> rumbleButton = rumbleText->object().getComponent<Button>())
            rumbleButton->interactable = shownRumble;
    showFrameCap(frameCapText, s.frameCap);
    showLanguage(languageText, s.language);
    // The row numbers are positions in valueTexts, so the level data must list its texts in this
    // order.
    showLabel(valueTexts, 0, playerText("Music"), s.musicVolume, true);
    showLabel(valueTexts, 1, playerText("Effects"), s.effectsVolume, true);
    showLabel(valueTexts, 2, playerText("Touch size"), s.touchControlSize, false);
    showLabel(valueTexts, 3, playerText("Touch opacity"), s.touchControlOpacity, true);
    showKeys();
    shownRevision = revisionNow();
}

void SettingsPanel::showKeys() {
    const PlayerSettings& s = current();
    // Recorded here so that a change between keyboard and controller redraws the rows once.
    shownPad = world().input().padInUse();
    const auto& actions = PlayerSettings::actions();
    for (std::size_t i = 0; i < keyTexts.size() && i < actions.size(); ++i) {
        // The waiting row keeps its prompt even if something else causes a redraw meanwhile.
        if (!keyTexts[i] || static_cast<int>(i) == listening) continue;
        keyTexts[i]->text =
            std::string(kActionLabels[i]) + ": " + (shownPad ? padButtonLabel(s.padButtonFor(i)) : s.keyFor(i));
        // The mark stays through redraws until the next bind() or a reset clears it.
        if (static_cast<int>(i) == swappedWith) keyTexts[i]->text += " (swapped)";
    }
}

void SettingsPanel::save() {
    show();
    // Applied straight away, with or without player files, so the on-screen controls follow each
    // step.
    world().input().setTouchControlScale(current().touchControlSize);
    PlayerFiles* files = installedPlayerFiles();
    // Without player files the change lasts only in the world's own settings.
    if (!files) return;
    files->settingsChanged();
    // A failed save is only logged; the changed settings stay in use.
    if (std::string problem = files->saveSettings(); !problem.empty()) logWarning(problem);
}

}  // namespace dustup
