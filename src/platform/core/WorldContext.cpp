#include "platform/core/WorldContext.h"

#include <atomic>

namespace dustup {

std::size_t WorldContext::nextIndex() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

void WorldContext::clear() {
    // Moved out first: a value that names a record may free it, and the record's end may reach
    // this context again.
    std::vector<std::unique_ptr<Value>> ending = std::move(values_);
    values_.clear();
    ending.clear();
}

}  // namespace dustup
