#pragma once
// Animator: bool parameters set by name, and a switch that freezes it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"

namespace dustup {

// A parameter name hashed once, so that setting it every step compares integers.
class AnimatorParam {
public:
    explicit AnimatorParam(std::string_view name);
    std::uint64_t hash() const { return hash_; }
    const std::string& name() const { return name_; }

private:
    std::string name_;
    std::uint64_t hash_;
};

class Animator : public Component {
public:
    void setBool(const AnimatorParam& p, bool value);
    void setBool(std::string_view name, bool value) { setBool(AnimatorParam(name), value); }
    bool getBool(const AnimatorParam& p) const;
    bool getBool(std::string_view name) const { return getBool(AnimatorParam(name)); }

private:
    struct Param {
        std::uint64_t hash;
        std::string name;
        bool value;
    };
    std::vector<Param> params_;
};

}  // namespace dustup
