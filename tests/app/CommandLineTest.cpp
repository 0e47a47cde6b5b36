// The dustup executable's command line, run as a user would run it.
#include <gtest/gtest.h>

#include <string>

#include "support/Shell.h"

namespace {

using dustup::test::Finished;

// Standard output, or standard error with errToOut.
Finished run(const std::string& arguments, bool errToOut = false) {
    // The order of the redirections matters: 2>&1 first points standard error at the place
    // standard output still goes to, and only then is standard output discarded. The other way
    // round, both would end in /dev/null.
    return dustup::test::runShell(std::string(DUSTUP_BINARY) + " " + arguments +
                                  (errToOut ? " 2>&1 >/dev/null" : " 2>/dev/null"));
}

TEST(CommandLine, EveryCommandHasHelpOnStandardOutput) {
    // The names carry their trailing space, so the empty entry runs plain "--help" and the others
    // read "play --help" and so on.
    for (const char* command : {"", "play ", "shot ", "sim ", "check "}) {
        SCOPED_TRACE(command);
        Finished r = run(std::string(command) + "--help");
        EXPECT_EQ(r.code, 0);
        EXPECT_NE(r.out.find(std::string("Usage: dustup ") + command), std::string::npos) << r.out;
    }
    Finished play = run("play --help");
    for (const char* flag : {"--size", "--fullscreen", "--frames", "--screenshot", "--mute"})
        EXPECT_NE(play.out.find(flag), std::string::npos) << flag;
}

TEST(CommandLine, VersionPrintsTheProgramVersion) {
    Finished r = run("--version");
    EXPECT_EQ(r.code, 0);
    // rfind with position 0 can match only at the very start, which makes this a prefix test.
    EXPECT_EQ(r.out.rfind("dustup ", 0), 0u) << r.out;
}

TEST(CommandLine, BadCommandLinesNameWhatIsWrongAndExit2) {
    struct Case {
        const char* arguments;
        const char* named;
    };
    // The second column is a piece of text the message must contain: the offending word, or the
    // option that is absent. "--help-me" checks that a longer word is not taken for --help.
    const Case cases[] = {
        {"play --bogus", "--bogus"},
        {"sim --help-me a.json", "--help-me"},
        {"shot --out x.png", "--scene or --scenario"},
        {"shot --scene 1", "--out"},
        {"shot --scenario a.json --size 800x600 --out x.png", "--size"},
        {"play --size 10x10", "WIDTHxHEIGHT"},
        {"play --frames -3", "--frames"},
        {"fly", "fly"},
        {"replay", "file"},
        {"replay run.replay --shot 3", "--out"},
        {"replay run.replay --out x.png", "--shot"},
        {"replay run.replay --shot 0 --out x.png", "--shot"},
        {"replay run.replay --window --shot 3 --out x.png", "--window"},
        {"play --record", "--record"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        // Only standard error is captured here, so a message printed on standard output would fail
        // the search.
        Finished r = run(c.arguments, true);
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.out.find(c.named), std::string::npos) << r.out;
    }
}

TEST(CommandLine, ReplayAndRecordingHaveHelp) {
    Finished help = run("replay --help");
    EXPECT_EQ(help.code, 0);
    for (const char* flag : {"Usage: dustup replay", "--window", "--shot", "--out", "--check", "--force"})
        EXPECT_NE(help.out.find(flag), std::string::npos) << flag;
    EXPECT_NE(run("play --help").out.find("--record"), std::string::npos);
    EXPECT_NE(run("--help").out.find("replay"), std::string::npos);
}

}  // namespace
