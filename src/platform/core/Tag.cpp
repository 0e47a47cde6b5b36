#include "platform/core/Tag.h"

#include <deque>
#include <unordered_map>

namespace dustup {

Tag::Tag(std::string_view name) {
    // Records never move or go: tags made at start-up and tags read from level files alike.
    static std::deque<Record> records;
    static std::unordered_map<std::string_view, const Record*> byName;
    auto it = byName.find(name);
    if (it == byName.end()) {
        records.push_back({std::string(name), tagHash(name)});
        it = byName.emplace(records.back().name, &records.back()).first;
    }
    record_ = it->second;
}

// Every new object starts untagged, so the record is looked up once rather than per object.
Tag::Tag() {
    static const Record* const untagged = Tag("Untagged").record_;
    record_ = untagged;
}

const Tag& mainCameraTag() {
    static const Tag tag("MainCamera");
    return tag;
}

}  // namespace dustup
