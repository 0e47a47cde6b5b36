// The game's reader of .po catalogues: what it takes from a file as gettext's tools write them,
// and the files it refuses with the line at fault.
#include <gtest/gtest.h>

#include <string>

#include "platform/base/Catalogue.h"

using namespace dustup;

// Each form of entry stands in one text, and the table then asks for it by its English. A null
// expectation means that find must return no pointer at all, so the game can tell a missing
// translation from a text.
TEST(Catalogue, TakesTranslatedEntriesAsTheToolsWriteThem) {
    // In a raw string the backslashes reach the reader as they stand in a file: \n arrives as two
    // characters that it must turn into a line break itself. The table below uses ordinary
    // literals, where the compiler has done so already.
    const char* po = R"(# Spanish texts.
msgid ""
msgstr ""
"Content-Type: text/plain; charset=UTF-8\n"

#: content/scenes/menu.json
msgid "Play"
msgstr "Jugar"

msgid ""
"Every boss is down.\n"
"Thank you!"
msgstr "Todos los jefes han caído.\n¡Gracias!"

msgid "Say \"hi\"\tthen \\ go"
msgstr "Di \"hola\"\ty \\ vete"

#, fuzzy
msgid "Credits"
msgstr "Creditos"

msgid "Quit"
msgstr ""

msgctxt "a key"
msgid "Back"
msgstr "Retroceso"
)";
    Catalogue c;
    std::string error;
    ASSERT_TRUE(c.read(po, error)) << error;
    const struct {
        const char* english;
        const char* expected;  // null: none, the English shows
    } cases[] = {
        {"Play", "Jugar"},
        {"Every boss is down.\nThank you!", "Todos los jefes han caído.\n¡Gracias!"},
        {"Say \"hi\"\tthen \\ go", "Di \"hola\"\ty \\ vete"},
        {"Credits", nullptr},  // fuzzy: not checked by a translator yet
        {"Quit", nullptr},     // not translated
        {"Back", nullptr},     // a context the game does not ask for
        {"", nullptr},         // the header
        {"play", nullptr},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.english);
        const std::string* found = c.find(k.english);
        if (!k.expected)
            EXPECT_EQ(found, nullptr);
        else
            EXPECT_TRUE(found && *found == k.expected) << (found ? *found : "none");
    }
    // Seven entries are in the text; the header, the fuzzy one, the empty one and the one with a
    // context are not counted, which leaves three.
    EXPECT_EQ(c.size(), 3u);
}

TEST(Catalogue, RefusesWhatIsNoCatalogueWithTheLine) {
    const struct {
        const char* name;
        const char* text;
        const char* error;
    } cases[] = {
        {"unclosed string", "msgid \"Play\nmsgstr \"Jugar\"\n", "line 1: msgid without a string"},
        {"text before its id", "msgstr \"Jugar\"\n", "line 1: msgstr without its msgid"},
        {"two texts", "msgid \"Play\"\nmsgstr \"Jugar\"\nmsgstr \"Juego\"\n", "line 3: msgstr without its msgid"},
        {"stray string", "\n\"Jugar\"\n", "line 2: a string that continues nothing"},
        {"unknown escape", "msgid \"Play\"\nmsgstr \"Ju\\qgar\"\n", "line 2: msgstr without a string"},
        {"plural forms", "msgid \"coin\"\nmsgid_plural \"coins\"\n", "line 2: plural forms are not used by the game"},
        {"other text", "Play = Jugar\n", "line 1: not a line of a .po file"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        Catalogue c;
        std::string error;
        // A good read comes first, so that the refused one has an entry to leave in place.
        ASSERT_TRUE(c.read("msgid \"Play\"\nmsgstr \"Jugar\"\n", error));
        EXPECT_FALSE(c.read(k.text, error));
        EXPECT_EQ(error, k.error);
        EXPECT_NE(c.find("Play"), nullptr) << "a refused file leaves the catalogue as it was";
    }
}
