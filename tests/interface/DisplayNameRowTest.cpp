// The settings panel's display-name row: keys write the name, checked before it is sent as the
// server checks it; the row says what became of it; without a server or sign-in it does not edit.
#include <gtest/gtest.h>

#include "interface/DisplayNameRow.h"
#include "online/FakeGameServices.h"
#include "online/PlayGames.h"
#include "support/Harness.h"

using namespace dustup;

namespace {

// A world with fake game services, the PlayGames object and a name row that writes to a Text on
// its own object. The members below are initialised before the constructor's body runs, so it can
// use the harness and the client although they are declared later.
struct NameRig {
    explicit NameRig(bool signsIn = true) {
        // Set before the services are installed and PlayGames is created, so that the first frame
        // already sees the intended outcome of signing in.
        client->signsIn = signsIn;
        installGameServices(h.world(), client);
        Object& services = h.object("PlayGames");
        services.addComponent<PlayGames>();
        h.create(services);
        Object& o = h.object("NameRow");
        row = &o.addComponent<DisplayNameRow>();
        row->label = o.addComponent<Text>().self<Text>();
        h.create(o);
        // The row has written its label after this frame, so tests can read shown() at once.
        h.frames(1);
    }
    // Each key in a frame of its own, as the platform passes them on.
    void keys(std::initializer_list<const char*> names) {
        for (const char* key : names) {
            h.world().input().keyPressed(key);
            h.frames(1);
        }
    }
    const std::string& shown() const { return row->label->text; }

    test::Harness h;
    std::shared_ptr<test::FakeGameServices> client = std::make_shared<test::FakeGameServices>();
    DisplayNameRow* row = nullptr;
};

// One Backspace for each of the eight characters of the fake's current name, because editing
// starts from that name and not from an empty one.
const char* const kClear[] = {"Backspace", "Backspace", "Backspace", "Backspace",
                              "Backspace", "Backspace", "Backspace", "Backspace"};  // "Player-1"

}  // namespace

TEST(DisplayNameRow, KeysWriteTheNameAndOnlyANameTheServerWouldTakeIsSent) {
    struct Case {
        const char* what;
        std::vector<const char*> keys;  // after the current name is cleared
        std::string sent;               // empty: nothing sent
        std::string shown;
    };
    // Keys arrive under capital names, and the row picks the case: a letter that begins a word
    // stays a capital, later ones become small. So D, O, X, Backspace, C gives "Doc". The empty
    // name and the one with a trailing space are turned down before anything reaches the client.
    const Case cases[] = {
        {"words start with capitals",
         {"B", "I", "L", "L", "Space", "T", "H", "E", "Space", "K", "I", "D", "Return"},
         "Bill The Kid",
         "Name: Bill The Kid (saved)"},
        {"digits, '-' and '.'", {"A", "7", "-", ".", "Return"}, "A7-.", "Name: A7-. (saved)"},
        {"keys that write nothing", {"Left Shift", "/", "Tab", "D", "F1", "Return"}, "D", "Name: D (saved)"},
        {"a key taken back", {"D", "O", "X", "Backspace", "C", "Return"}, "Doc", "Name: Doc (saved)"},
        {"an empty name", {"Return"}, "", "The name is empty"},
        {"a space at the end", {"D", "Space", "Return"}, "", "The name begins or ends with a space"},
        {"Escape", {"D", "Escape"}, "", "Name: Player-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NameRig r;
        EXPECT_EQ(r.shown(), "Name: Player-1");
        r.row->Edit();
        EXPECT_TRUE(r.h.world().input().listeningForKey());
        for (const char* key : kClear) r.keys({key});
        for (const char* key : c.keys) r.keys({key});
        // Compares the whole list, so a name sent twice fails as well as one sent when it should
        // not be.
        EXPECT_EQ(r.client->namesAsked, c.sent.empty() ? std::vector<std::string>{} : std::vector{c.sent});
        EXPECT_EQ(r.shown(), c.shown);
        // Holds for every way out in the table: saved, turned down by the row's own check, or left
        // with Escape.
        EXPECT_FALSE(r.h.world().input().listeningForKey()) << "the keys act on the game again";
    }
}

TEST(DisplayNameRow, ANameIsCutAtTheLongestTheServerTakes) {
    NameRig r;
    r.row->Edit();
    for (int i = 0; i < 30; ++i) r.keys({"N"});
    r.keys({"Return"});
    ASSERT_EQ(r.client->namesAsked.size(), 1u);
    // The 30 keys are added to the 8 characters already there; those beyond the limit are dropped
    // and the rest is still sent. The letters are small because they continue a word.
    EXPECT_EQ(r.client->namesAsked[0], "Player-1" + std::string(kLongestDisplayName - 8, 'n'));
}

TEST(DisplayNameRow, TheServersRefusalIsShownInWordsAndTheNameStays) {
    NameRig r;
    r.client->nameRefusal = "another player has that name";
    r.row->Edit();
    // Return straight after Edit sends the current name unchanged, which is enough to get the
    // fake's refusal.
    r.keys({"Return"});
    EXPECT_EQ(r.client->namesAsked, std::vector<std::string>{"Player-1"});
    EXPECT_EQ(r.shown(), "Not saved: another player has that name");
    EXPECT_EQ(r.client->name, "Player-1");
}

TEST(DisplayNameRow, WithoutANameToEditTheRowSaysWhyAndDoesNotListen) {
    NameRig signedOut(false);
    EXPECT_EQ(signedOut.shown(), "Name: not signed in");
    // Edit must leave the keys alone here, or they would stop acting on the game with no name to
    // write.
    signedOut.row->Edit();
    EXPECT_FALSE(signedOut.h.world().input().listeningForKey());

    NameRig local;
    // Cleared after the rig has signed in: an empty name while signed in is how the row knows that
    // the services keep none, and it notices at the next frame.
    local.client->name.clear();  // services that keep no names: the local file
    local.h.frames(1);
    EXPECT_EQ(local.shown(), "Name: needs a services server");
    local.row->Edit();
    EXPECT_FALSE(local.h.world().input().listeningForKey());
}

TEST(DisplayNameRow, EditingEndsWhenTheKeysAreTakenElsewhereAndTheButtonCancels) {
    NameRig r;
    r.row->Edit();
    r.keys({"Q"});
    // Listening is switched off behind the row's back. It finds out at the next frame, drops the
    // typed letter and shows the stored name again.
    r.h.world().input().setListeningForKey(false);  // the settings panel closed
    r.h.frames(1);
    EXPECT_EQ(r.shown(), "Name: Player-1");
    r.row->Edit();
    r.keys({"Q"});
    // A second Edit while editing cancels. No frame runs before the checks, so the label and the
    // keys must be given back within the call itself.
    r.row->Edit();  // the row's button again
    EXPECT_FALSE(r.h.world().input().listeningForKey());
    EXPECT_EQ(r.shown(), "Name: Player-1");
    EXPECT_TRUE(r.client->namesAsked.empty());
}

TEST(DisplayNameRow, ANameChangedElsewhereShowsAtTheNextFrame) {
    NameRig r;
    // Changed on the client while the row is not editing; the label must follow without Edit being
    // called.
    r.client->name = "Doc";
    r.h.frames(1);
    EXPECT_EQ(r.shown(), "Name: Doc");
}
