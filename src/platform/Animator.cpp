/*
 * Stores an animator's bool parameters in a list searched by name hash. AnimatorParam computes the
 * hash once; setBool and getBool compare only hashes.
 */
#include "platform/Animator.h"

#include "platform/Kind.h"

namespace dustup {

DUSTUP_KIND(Animator) {}

AnimatorParam::AnimatorParam(std::string_view name) : name_(name) {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    // Without the cast, a negative char would be sign-extended into the hash's upper bits.
    for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    hash_ = h;
}

void Animator::setBool(const AnimatorParam& p, bool value) {
    for (auto& param : params_)
        if (param.hash == p.hash()) {
            param.value = value;
            return;
        }
    params_.push_back({p.hash(), p.name(), value});
}

bool Animator::getBool(const AnimatorParam& p) const {
    for (const auto& param : params_)
        if (param.hash == p.hash()) return param.value;
    // A parameter that was never set reads as false.
    return false;
}

}  // namespace dustup
