/*
 * Checks that a full log drops its oldest lines but still keeps at least half its limit.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/base/DebugLog.h"

using namespace dustup;

TEST(DebugLog, KeepsOnlyTheLatestLines) {
    DebugLog log;
    // The last index is 3 * kMaxLines + 6, so the limit is passed several times.
    for (int i = 0; i < 3 * static_cast<int>(DebugLog::kMaxLines) + 7; ++i) log.write("line " + std::to_string(i));
    EXPECT_LE(log.lines().size(), DebugLog::kMaxLines);
    EXPECT_GE(log.lines().size(), DebugLog::kMaxLines / 2);
    EXPECT_EQ(log.lines().back(), "line " + std::to_string(3 * DebugLog::kMaxLines + 6));
    EXPECT_EQ(log.count("line 0"), 0);
    EXPECT_EQ(log.count("line " + std::to_string(3 * DebugLog::kMaxLines)), 1);
}
