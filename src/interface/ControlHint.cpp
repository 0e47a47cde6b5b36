/*
 * Writes a hint such as "E: Open" into the text on its own object, and again when the device in
 * use or the settings revision changes. onFrame compares both with the values show last recorded,
 * so an unchanged frame builds no string. The control comes from the player's settings when the
 * action is a known one, otherwise from the component's own key or pad button.
 */
#include "interface/ControlHint.h"

#include <algorithm>
#include <utility>

#include "platform/core/Kind.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/services/PlayerFiles.h"
#include "platform/ui/Widget.h"

namespace dustup {

DUSTUP_KIND(ControlHint) {
    kind.field("action", &ControlHint::action)
        .field("key", &ControlHint::key)
        .field("padButton", &ControlHint::padButton)
        .field("label", &ControlHint::label);
}

std::string padButtonLabel(const std::string& name) {
    static const std::pair<const char*, const char*> labels[] = {
        {"a", "A"},
        {"b", "B"},
        {"x", "X"},
        {"y", "Y"},
        {"back", "Back"},
        {"start", "Start"},
        {"leftstick", "Left stick"},
        {"rightstick", "Right stick"},
        {"leftshoulder", "Left shoulder"},
        {"rightshoulder", "Right shoulder"},
        {"dpup", "D-pad up"},
        {"dpdown", "D-pad down"},
        {"dpleft", "D-pad left"},
        {"dpright", "D-pad right"},
        {"misc1", "Share"},
        {"touchpad", "Touchpad"},
    };
    // A name outside the table is returned as it is, so the hint still names the button.
    for (const auto& [code, label] : labels)
        if (name == code) return label;
    return name;
}

namespace {

int revisionNow() {
    PlayerFiles* files = installedPlayerFiles();
    // A constant stands in when there are no player files, so the revision never looks changed.
    return files ? files->settingsRevision() : 0;
}

}  // namespace

void ControlHint::onStart() { show(); }

void ControlHint::onFrame() {
    if (world().input().deviceInUse() != shownDevice || revisionNow() != shownRevision) show();
}

void ControlHint::show() {
    // Both values are recorded before the early returns; otherwise a hint without a text would run
    // show again on every frame.
    shownDevice = world().input().deviceInUse();
    shownRevision = revisionNow();
    Ref<Text> text = object().getComponent<Text>();
    if (!text) return;
    if (shownDevice == Input::Device::Touch) {
        // The text may still hold the hint for the previous device, so it is emptied rather than
        // left alone.
        text->text.clear();
        return;
    }
    const bool pad = shownDevice == Input::Device::Pad;
    std::string control = pad ? padButton : key;
    const auto& actions = PlayerSettings::actions();
    // The action's position in the list is the index the settings are asked with. An empty or
    // unknown action keeps the control chosen above.
    if (auto a = std::find(actions.begin(), actions.end(), action); !action.empty() && a != actions.end()) {
        static const PlayerSettings defaults;
        PlayerFiles* files = installedPlayerFiles();
        const PlayerSettings& settings = files ? files->settings() : defaults;
        const auto index = static_cast<std::size_t>(a - actions.begin());
        control = pad ? settings.padButtonFor(index) : settings.keyFor(index);
    }
    // Only pad names go through the label table: pad button "a" with the label "Jump" reads "A:
    // Jump", while a key is shown as stored.
    text->text = (pad ? padButtonLabel(control) : control) + ": " + label;
}

}  // namespace dustup
