/*
 * Prints a message to standard error and aborts, so callers never continue.
 */
#include "platform/Fatal.h"

#include <cstdio>
#include <cstdlib>

namespace dustup {

void fatal(std::string_view message) {
    // The length is passed because a string_view need not end in a null.
    std::fprintf(stderr, "dustup: fatal: %.*s\n", static_cast<int>(message.size()), message.data());
    std::fflush(stderr);
    std::abort();
}

}  // namespace dustup
