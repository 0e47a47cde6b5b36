#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/PerWorld.h"
#include "platform/media/SpriteRenderer.h"

namespace dustup {

// The look of a machine gun's fan: the shots of one frame's volley seem to leave the muzzle one
// after another, `spacingSeconds` apart, and then catch up with their bodies at one and a half
// times their speed, so the fan leaves as a stream rather than a stack. Each shot flies and hits exactly
// where its body is; only its picture waits.
class VolleyStagger : public Component {
public:
    float spacingSeconds = 0.035f;

    void onStart() override;
    void onFrame() override;

private:
    void place();

    Ref<SpriteRenderer> look;
    Vec3 origin{};
    float delay = 0, age = 0, alpha = 1;
    bool settled = false;
    // The shots started so far in the world's latest volley frame.
    struct Volley {
        std::uint64_t frame = ~std::uint64_t{0};
        int count = 0;
    };
    static inline PerWorld<Volley> latestVolley;
};

}  // namespace dustup
