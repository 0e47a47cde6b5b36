#include "player/VolleyStagger.h"

#include <cmath>

#include "platform/core/Kind.h"
#include "platform/core/World.h"

namespace dustup {

namespace {
constexpr float kCatchUp = 1.5f;
}  // namespace

DUSTUP_KIND(VolleyStagger) { kind.field("spacingSeconds", &VolleyStagger::spacingSeconds); }

void VolleyStagger::onStart() {
    look = getComponent<SpriteRenderer>();
    origin = transform().position();
    // The shots of a volley are made in one frame and start together in the next.
    std::uint64_t frame = world().time().frameCount();
    Volley& volley = latestVolley.in(world());
    if (frame != volley.frame) volley = {frame, 0};
    delay = spacingSeconds * static_cast<float>(volley.count++);
    settled = delay <= 0 || !look;
    if (look) alpha = look->color.a;
    place();
}

void VolleyStagger::onFrame() {
    if (settled) return;
    age += world().time().deltaTime();
    place();
}

void VolleyStagger::place() {
    if (settled) return;
    if (age < delay) {
        // Not out of the muzzle yet.
        look->color.a = 0;
        return;
    }
    look->color.a = alpha;
    Vec3 flown = transform().position() - origin;
    float distance = std::sqrt(flown.x * flown.x + flown.y * flown.y);
    float speed = age > 0 ? distance / age : 0;
    // Out at `delay`, then at kCatchUp times the body's speed v: behind it by
    // kCatchUp v delay - (kCatchUp - 1) distance until level with it.
    float lag = kCatchUp * speed * delay - (kCatchUp - 1) * distance;
    if (lag <= 0 || distance <= 0) {
        look->drawOffset = {};
        settled = true;
        return;
    }
    look->drawOffset = flown * (-lag / distance);
}

}  // namespace dustup
