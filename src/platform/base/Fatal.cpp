#include "platform/base/Fatal.h"

#include <cstdio>
#include <cstdlib>

namespace dustup {

void fatal(std::string_view message) {
    std::fprintf(stderr, "dustup: fatal: %.*s\n", static_cast<int>(message.size()), message.data());
    std::fflush(stderr);
    // A clean stop with a status, not a signal: the message is the whole report.
    std::_Exit(70);
}

}  // namespace dustup
