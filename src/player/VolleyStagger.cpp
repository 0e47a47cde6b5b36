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
    look_ = getComponent<SpriteRenderer>();
    from_ = transform().position();
    // The shots of a volley are made in one frame and start together in the next.
    std::uint64_t frame = world().time().frameCount();
    Volley& volley = volley_.in(world());
    if (frame != volley.frame) volley = {frame, 0};
    delay_ = spacingSeconds * static_cast<float>(volley.count++);
    settled_ = delay_ <= 0 || !look_;
    if (look_) alpha_ = look_->color.a;
    place();
}

void VolleyStagger::onFrame() {
    if (settled_) return;
    age_ += world().time().deltaTime();
    place();
}

void VolleyStagger::place() {
    if (settled_) return;
    if (age_ < delay_) {
        // Not out of the muzzle yet.
        look_->color.a = 0;
        return;
    }
    look_->color.a = alpha_;
    Vec3 flown = transform().position() - from_;
    float distance = std::sqrt(flown.x * flown.x + flown.y * flown.y);
    float speed = age_ > 0 ? distance / age_ : 0;
    // Out at `delay_`, then at kCatchUp times the body's speed v: behind it by
    // kCatchUp v delay - (kCatchUp - 1) distance until level with it.
    float lag = kCatchUp * speed * delay_ - (kCatchUp - 1) * distance;
    if (lag <= 0 || distance <= 0) {
        look_->drawOffset = {};
        settled_ = true;
        return;
    }
    look_->drawOffset = flown * (-lag / distance);
}

}  // namespace dustup
