/*
 * Shows the player's services name on a label and lets the player retype it key by key. Edit()
 * copies the current name into a draft and asks the input to listen for keys; from then on
 * onFrame() passes each pressed key to type(), which changes the draft, cancels or sends it. Each
 * change of state ends in show(), which picks the label's text in the order draft, notice, sign-in
 * state, name.
 */
#include "interface/DisplayNameRow.h"

#include <cctype>

#include "online/PlayGames.h"
#include "platform/base/Catalogue.h"
#include "platform/core/Kind.h"
#include "platform/core/World.h"

namespace dustup {

DUSTUP_KIND(DisplayNameRow) { kind.field("label", &DisplayNameRow::label).operation("Edit", &DisplayNameRow::Edit); }

namespace {

GameServicesClient* services() { return PlayGames::platform->get(); }

bool nameable() {
    const GameServicesClient* client = services();
    return client && client->isSignedIn() && !client->displayName().empty();
}

// "The name is empty" from "the name is empty".
std::string sentence(std::string words) {
    if (!words.empty()) words[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(words[0])));
    return words;
}

}  // namespace

void DisplayNameRow::onStart() { show(); }

void DisplayNameRow::onFrame() {
    if (editing && !world().input().listeningForKey()) {
        // The panel closed, or another row took the keys.
        editing = false;
        // Leaves the listening flag alone, since whoever took the keys may have set it again.
        show();
    }
    if (editing) {
        const std::string& key = world().input().pressedKey();
        if (!key.empty()) type(key);
        return;
    }
    const GameServicesClient* client = services();
    // show() records the name it read, so one rename redraws once.
    if (client && client->displayName() != shownName) show();  // signed in, or renamed, meanwhile
}

void DisplayNameRow::Edit() {
    if (editing) return stopEditing();
    if (!nameable()) return show();
    // The flag and the input's listening state must change together: onFrame() ends an edit whose
    // input is no longer listening.
    editing = true;
    notice.clear();
    draft = services()->displayName();
    world().input().setListeningForKey(true);
    show();
}

// One key's name as the platform passes it on ("A", "7", "Space", "Backspace").
void DisplayNameRow::type(const std::string& key) {
    if (key == "Return" || key == "Keypad Enter") return send();
    if (key == "Escape") return stopEditing();
    if (key == "Backspace") {
        if (!draft.empty()) draft.pop_back();
        return show();
    }
    // Any other key with a long name becomes '\0', which fails the check below and is ignored.
    char c = key == "Space" ? ' ' : key.size() == 1 ? key[0] : '\0';
    // D, O, C gives "Doc"; only a space starts a new word, so A, -, B gives "A-b".
    if (c >= 'A' && c <= 'Z' && !draft.empty() && draft.back() != ' ')
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const bool allowed = std::isalnum(static_cast<unsigned char>(c)) || c == ' ' || c == '-' || c == '.';
    if (allowed && draft.size() < kLongestDisplayName) draft += c;
    show();
}

void DisplayNameRow::send() {
    // The draft survives this call, so it can still be checked and sent.
    stopEditing();
    if (std::string problem = displayNameProblem(draft); !problem.empty()) {
        notice = sentence(problem);
        return show();
    }
    notice = "Name: " + draft + " (saving…)";
    show();
    services()->setDisplayName(draft, [row = self<DisplayNameRow>(), name = draft](const std::string& problem) {
        if (!row) return;  // the panel is gone
        row->notice = problem.empty() ? "Name: " + name + " (saved)" : "Not saved: " + problem;
        row->show();
    });
}

void DisplayNameRow::stopEditing() {
    editing = false;
    world().input().setListeningForKey(false);
    show();
}

void DisplayNameRow::show() {
    const GameServicesClient* client = services();
    shownName = client ? client->displayName() : std::string();
    if (!label) return;
    if (editing)
        label->text = "Name: " + draft + "|";
    else if (!notice.empty())
        label->text = notice;
    else if (!client || !client->isSignedIn())
        label->text = std::string(playerText("Name")) + ": " + playerText("not signed in");
    else
        label->text = std::string(playerText("Name")) + ": " +
                      (shownName.empty() ? std::string(playerText("needs a services server")) : shownName);
}

}  // namespace dustup
