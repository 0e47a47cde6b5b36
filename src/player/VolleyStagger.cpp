#include "player/VolleyStagger.h"

#include "platform/core/Kind.h"
#include "platform/core/World.h"

namespace dustup {

DUSTUP_KIND(VolleyStagger) {
    kind.field("gap", &VolleyStagger::gap).field("settleSeconds", &VolleyStagger::settleSeconds);
}

void VolleyStagger::onStart() {
    look_ = getComponent<SpriteRenderer>();
    // Shots are started in the frame after the one that made them, all of one volley together.
    std::uint64_t frame = world().time().frameCount();
    if (frame != volleyFrame_) volleyFrame_ = frame, volleyCount_ = 0;
    start_ = gap * static_cast<float>(volleyCount_++);
    lag_ = start_;
    onFrame();
}

void VolleyStagger::onFrame() {
    if (!look_ || lag_ <= 0) return;
    age_ += world().time().deltaTime();
    lag_ = settleSeconds > 0 ? start_ * std::max(0.0f, 1.0f - age_ / settleSeconds) : 0;
    look_->drawOffset = transform().right() * -lag_;
}

}  // namespace dustup
