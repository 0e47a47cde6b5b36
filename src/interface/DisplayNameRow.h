#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/ui/Widget.h"

namespace dustup {

// The settings panel's row of the player's display name on the services server: "Name: Doc".
// Its button starts editing: the keys pressed then write the name (letters, digits, space, '-'
// and '.'; a letter at the start of a word is a capital, the others small), Backspace takes
// one back, Return sends it and Escape or the button again cancels. The name is checked as the
// server checks it before it is sent; the row then says it is saved or why not, in words.
// Without a server (or before sign-in) the row says so and does not edit.
class DisplayNameRow : public Component {
public:
    // Level data
    Ref<Text> label;

    void onStart() override;
    void onFrame() override;

    // Operation for the row's button.
    void Edit();

private:
    void type(const std::string& key);
    void send();
    void stopEditing();
    void show();

    bool editing = false;
    std::string draft;      // the name as typed so far
    std::string notice;     // what became of the last name sent; shown until the next edit
    std::string shownName;  // the services' name the row shows
};

}  // namespace dustup
