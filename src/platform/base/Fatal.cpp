#include "platform/base/Fatal.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/base/Assert.h"

namespace dustup {

namespace {
std::string& fatalNote() {
    static std::string note;
    return note;
}
}  // namespace

void setFatalNote(std::string_view note) { fatalNote() = note; }

void fatal(std::string_view message) {
    std::fprintf(stderr, "dustup: fatal: %.*s\n", static_cast<int>(message.size()), message.data());
    if (!fatalNote().empty()) std::fprintf(stderr, "dustup: %s\n", fatalNote().c_str());
    std::fflush(stderr);
    // A clean stop with a status, not a signal: the message is the whole report.
    std::_Exit(70);
}

void assertionFailed(const char* condition, const char* message, const char* file, int line) {
    fatal(std::string(file) + ":" + std::to_string(line) + ": " + message + " (" + condition + ")");
}

}  // namespace dustup
