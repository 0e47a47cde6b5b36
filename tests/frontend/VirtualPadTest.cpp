// The virtual controller's scripts: what is read, and every line that is refused, with its number.
#include <gtest/gtest.h>

#include "frontend/VirtualPad.h"

using namespace dustup;

namespace {

TEST(VirtualPadScript, ReadsButtonsAndAxesInOrder) {
    std::string error;
    // Five lines of text give three entries: the comment line and the blank one yield none, and a
    // comment after a command is cut off.
    auto lines = VirtualPad::parse("# the menu\n1.0 a 1\n\n1.1 a 0  # up again\n2 leftx -32768\n", error);
    ASSERT_EQ(error, "");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_FALSE(lines[0].axis);
    EXPECT_EQ(lines[0].control, SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(lines[0].value, 1);
    EXPECT_DOUBLE_EQ(lines[1].seconds, 1.1);
    EXPECT_TRUE(lines[2].axis);
    EXPECT_EQ(lines[2].control, SDL_CONTROLLER_AXIS_LEFTX);
    // The lowest value of SDL's signed 16-bit axis range is accepted.
    EXPECT_EQ(lines[2].value, -32768);
}

TEST(VirtualPadScript, RefusesALineItCannotPlayAndNamesIt) {
    struct Case {
        const char* text;
        const char* says;
    };
    // Times may not run backwards, and a negative first time is refused in the same way. Both 2
    // for a button and 40000 for an axis, past 32767, are out of range.
    const Case cases[] = {
        {"1 a 1\nsoon a 1\n", "line 2: no time"},
        {"1 a\n", "line 1: not SECONDS CONTROL VALUE"},
        {"1 a 1 2\n", "line 1: not SECONDS CONTROL VALUE"},
        {"2 a 1\n1 a 0\n", "line 2: a time before the line above it"},
        {"-1 a 1\n", "line 1: a time before"},
        {"1 jump 1\n", "line 1: no control \"jump\" takes 1"},
        {"1 a 2\n", "line 1: no control \"a\" takes 2"},
        {"1 lefty 40000\n", "line 1: no control \"lefty\" takes 40000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        // One bad line empties the whole result, even when the line before it was good.
        EXPECT_TRUE(VirtualPad::parse(c.text, error).empty());
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

}  // namespace
