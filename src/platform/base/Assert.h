#pragma once
// DUSTUP_ASSERT(condition, message): an invariant of the code itself (never of level data or
// player input, which are reported as problems). Checked in debug and sanitizer builds, where a
// broken one stops the program with its file, line, condition and message; compiled out of
// release builds, condition and all.
#include "platform/base/Fatal.h"

namespace dustup {
[[noreturn]] void assertionFailed(const char* condition, const char* message, const char* file, int line);
}  // namespace dustup

#ifdef NDEBUG
#define DUSTUP_ASSERT(condition, message) ((void)0)
#else
#define DUSTUP_ASSERT(condition, message) \
    ((condition) ? (void)0 : ::dustup::assertionFailed(#condition, message, __FILE__, __LINE__))
#endif
