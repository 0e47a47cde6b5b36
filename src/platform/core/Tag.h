#pragma once
// An object's tag, interned: every tag of the same name shares one record, so that two tags
// compare as two pointers, and a tag against a name as two hashes (a literal's hash is worked
// out by the compiler) before the name itself.
#include <cstdint>
#include <string>
#include <string_view>

namespace dustup {

constexpr std::uint64_t tagHash(std::string_view name) {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return h;
}

class Tag {
public:
    Tag();  // "Untagged"
    explicit Tag(std::string_view name);
    Tag& operator=(std::string_view name) { return *this = Tag(name); }

    const std::string& name() const { return record_->name; }
    bool operator==(const Tag& o) const { return record_ == o.record_; }
    bool operator==(std::string_view name) const { return record_->hash == tagHash(name) && record_->name == name; }

private:
    struct Record {
        std::string name;
        std::uint64_t hash;
    };
    const Record* record_;
};

// The tag World::mainCamera looks for; with Tag() (untagged), the runtime's own tags.
const Tag& mainCameraTag();

}  // namespace dustup
