#pragma once
#include "platform/base/Math.h"
#include "platform/core/Component.h"

namespace dustup {

// A piece of a broken crate or pot: flies off in a random direction, slows and goes.
class BrokenPieces : public Component {
public:
    // Level data
    float deceleration = 0;  // per second
    float lifeTime = 0;      // seconds

    void onStart() override;
    void onFrame() override;

private:
    // State
    Vec3 moveDirection{};  // world units per second
};

}  // namespace dustup
