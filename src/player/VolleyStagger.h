#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/media/SpriteRenderer.h"

namespace dustup {

// The look of a machine gun's fan: every shot of one frame's volley is drawn a little behind
// the one before it and catches up with its body over a moment, so the fan leaves the muzzle
// as a stream rather than a stack. The shot itself flies and hits exactly where it is.
class VolleyStagger : public Component {
public:
    float gap = 0.35f;         // world units between shots of a volley at the start
    float settleSeconds = 0.12f;

    void onStart() override;
    void onFrame() override;

private:
    Ref<SpriteRenderer> look_;
    float lag_ = 0;  // world units behind the body, now
    float age_ = 0;
    float start_ = 0;
    static inline std::uint64_t volleyFrame_ = ~std::uint64_t{0};
    static inline int volleyCount_ = 0;
};

}  // namespace dustup
