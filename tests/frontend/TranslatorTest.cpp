// The player's language: taken from the settings or the system, its catalogue read from the
// content, and texts looked up whole, with their numbers, or as "label: value".
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "frontend/Translator.h"

using namespace dustup;
namespace fs = std::filesystem;

// Runs every case against the real process environment, which other tests share, so the three
// variables are saved first and put back at the end. The checks in the loop are EXPECTs, so a
// failed case still reaches the restoring step.
TEST(Translator, TheLanguageIsTheSettingsElseTheSystems) {
    const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    // An empty optional records a variable that was unset, as distinct from one set to an empty
    // text. The value is copied because later setenv calls may invalidate what getenv returned.
    std::optional<std::string> saved[3];
    for (int i = 0; i < 3; ++i)
        if (const char* v = std::getenv(names[i])) saved[i] = v;
    // The columns stand in order of precedence: a known setting wins, then LC_ALL, LC_MESSAGES and
    // LANG. With fr_CA, es_ES and de_DE all set, the answer is fr.
    const struct {
        const char* setting;
        const char *all, *messages, *lang;  // null: unset
        const char* expected;
    } cases[] = {
        {"fr", nullptr, nullptr, "de_DE.UTF-8", "fr"},
        {"", nullptr, nullptr, "de_DE.UTF-8", "de"},
        {"", nullptr, "es_ES.UTF-8", "de_DE.UTF-8", "es"},
        {"", "fr_CA", "es_ES.UTF-8", "de_DE.UTF-8", "fr"},
        {"", "", "", "es", "es"},  // empty variables are passed over
        {"", nullptr, nullptr, "C", "en"},
        {"", nullptr, nullptr, "pt_BR.UTF-8", "en"},  // a language the game is not written in
        {"", nullptr, nullptr, nullptr, "en"},
        {"xx", nullptr, nullptr, "de_DE", "de"},  // a setting the game does not know: automatic
    };
    for (const auto& c : cases) {
        // A null pointer must not be added to a string, hence the dash for an unset LANG.
        SCOPED_TRACE(std::string(c.setting) + " / " + (c.lang ? c.lang : "-"));
        const char* values[] = {c.all, c.messages, c.lang};
        // Each case sets or unsets all three, so nothing carries over from the case before.
        for (int i = 0; i < 3; ++i)
            if (values[i])
                ::setenv(names[i], values[i], 1);
            else
                ::unsetenv(names[i]);
        EXPECT_EQ(Translator::resolve(c.setting), c.expected);
    }
    for (int i = 0; i < 3; ++i)
        if (saved[i])
            ::setenv(names[i], saved[i]->c_str(), 1);
        else
            ::unsetenv(names[i]);
}

TEST(Translator, TextsAreLookedUpWholeWithTheirNumbersOrAsLabelAndValue) {
    const fs::path root = fs::path(::testing::TempDir()) / "dustup-translator";
    fs::create_directories(root / "locale");
    // In the catalogue's keys # stands for a number: "Time 1:05" is found under "Time #:#", and
    // its figures 1 and 05 go into the translation in order, the leading zero kept.
    std::ofstream(root / "locale" / "es.po") << "msgid \"Play\"\nmsgstr \"Jugar\"\n\n"
                                                "msgid \"Music\"\nmsgstr \"Música\"\n\n"
                                                "msgid \"on\"\nmsgstr \"sí\"\n\n"
                                                "msgid \"Gun: # coins\"\nmsgstr \"Arma: # monedas\"\n\n"
                                                "msgid \"Time #:#\"\nmsgstr \"Tiempo #:#\"\n";
    Translator t;
    t.use(root, "es");
    // "Music: 70%" has no whole entry, so the label is translated and the value kept. In
    // "Fullscreen: on" the value is still translated, but the text does not count as covered.
    const struct {
        const char* english;
        const char* shown;
        bool covered;
    } cases[] = {
        {"Play", "Jugar", true},
        {"Gun: 20 coins", "Arma: 20 monedas", true},
        {"Time 1:05", "Tiempo 1:05", true},
        {"Music: 70%", "Música: 70%", true},
        {"Music: on", "Música: sí", true},
        {"Fullscreen: on", "Fullscreen: sí", false},  // the label has no entry
        {"Up: W", "Up: W", false},
        {"Quit", "Quit", false},
        {"100", "100", true},  // a figure needs none
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.english);
        EXPECT_EQ(t.translate(c.english), c.shown);
        EXPECT_EQ(t.covers(c.english), c.covered);
    }
    // The revision is compared rather than fixed to a number: it must stay the same when the
    // language does and rise when the language changes.
    const int revision = t.revision();
    t.use(root, "es");
    EXPECT_EQ(t.revision(), revision) << "the same language again changes nothing";
    t.use(root, "en");
    EXPECT_EQ(t.translate("Play"), "Play");
    EXPECT_GT(t.revision(), revision);

    // Capture has to start before the call, since the warning is written to stderr during it.
    testing::internal::CaptureStderr();
    t.use(root, "de");  // no catalogue: English, and a warning
    EXPECT_NE(testing::internal::GetCapturedStderr().find("the texts stay in English"), std::string::npos);
    EXPECT_EQ(t.translate("Play"), "Play");
    fs::remove_all(root);
}
