// Names from anyone printed safely: control characters become escapes, the rest stays.
#include <gtest/gtest.h>

#include "platform/base/TextFile.h"

namespace dustup {
namespace {

TEST(EscapeControls, ControlCharactersBecomeEscapesAndTheRestStays) {
    struct Case {
        std::string text, shown;
    };
    const Case cases[] = {
        {"scenes/level1.json", "scenes/level1.json"},
        {"a\nb", "a\\nb"},
        {"tab\there\r", "tab\\there\\r"},
        {"\x1b[31mred", "\\x1b[31mred"},
        {std::string("nul\0end", 7), "nul\\x00end"},
        {"del\x7f", "del\\x7f"},
        {"c1 \xc2\x9b csi", "c1 \\u009b csi"},
        {"caf\xc3\xa9 \xc2\xa0 kept", "caf\xc3\xa9 \xc2\xa0 kept"},  // é and a no-break space
        {"cut \xc2", "cut \xc2"},
    };
    for (const Case& c : cases) EXPECT_EQ(escapeControls(c.text), c.shown);
}

}  // namespace
}  // namespace dustup
