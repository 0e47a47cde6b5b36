/*
 * Runs a state machine of sprite clips. Entering a scene resolves the controller's events to
 * direct calls on the object's components; after that the world's animation pass calls advance()
 * on each enabled animator. That follows at most one transition, adds the frame time and lets
 * show() fire the events of the frames reached and set the sprite. Parameters are only stored when
 * set, and are read at the next advance.
 */
#include "platform/media/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/core/WorldPart.h"
#include "platform/media/SpriteRenderer.h"

namespace dustup {

DUSTUP_KIND(Animator) { kind.field("controller", &Animator::controller); }

namespace {
// The animation pass of every world: each enabled animator moves on by the frame time. An
// event may switch things on or off; animators joining now wait for the next frame.
std::unique_ptr<WorldPart> joinAnimation(World& world) {
    world.hooks().animation.emplace_back([&world](float frameTime) {
        const std::vector<Animator*>& all = world.animators();
        // The count is taken once, so late joiners wait; the second test guards against the list
        // shrinking during an event.
        for (std::size_t i = 0, n = all.size(); i < n && i < all.size(); ++i)
            if (all[i]->activeAndEnabled()) all[i]->advance(frameTime);
    });
    // No part to own: the pass itself lives in the world's hooks.
    return nullptr;
}
[[maybe_unused]] const bool joined = addWorldPart(&joinAnimation);
}  // namespace

AnimatorParam::AnimatorParam(std::string_view name) : name_(name) {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    // The cast keeps bytes above 127 from being sign-extended into the upper bits of the hash.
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
    // A parameter never set reads as false, so a transition that waits for false can apply from
    // the start.
    return false;
}

const std::string& Animator::stateName() const {
    // Gives the returned reference something lasting to name before the first state is entered.
    static const std::string none;
    return state_ < 0 ? none : controller->states[static_cast<std::size_t>(state_)].name;
}

int Animator::frameIndex() const {
    if (state_ < 0) return -1;
    const auto& frames = controller->states[static_cast<std::size_t>(state_)].frames;
    // shownFrame_ keeps counting through the loops of a clip: 7 in a clip of 4 frames is index 3.
    return static_cast<int>(std::max(0L, shownFrame_) % static_cast<long>(frames.size()));
}

void Animator::onEnterScene() {
    world().animators_.add(*this);
    // Resolved once: firing an event looks nothing up by name.
    renderer_ = getComponent<SpriteRenderer>().get();
    // Without this, entering a scene again would add the calls twice and fire each event twice.
    calls_.clear();
    if (!controller) return;
    // Each component with the named operation gets its own call, in component order; an event that
    // finds none adds nothing. Components added to the object later are not looked at.
    for (std::size_t s = 0; s < controller->states.size(); ++s)
        for (const auto& e : controller->states[s].events)
            for (const auto& c : object().components())
                if (c->kind())
                    if (const auto* op = c->kind()->operation(e.operation))
                        calls_.push_back({static_cast<int>(s), e.frame, c.get(), op});
}

void Animator::onLeaveScene() { world().animators_.remove(*this); }

void Animator::advance(float seconds) {
    if (!controller || controller->states.empty()) return;
    if (state_ < 0) enter(controller->entryState);
    for (const auto& t : controller->transitions) {
        // The "any state" form leaves out its own target, or the clip would restart every frame
        // while the parameter holds.
        bool applies = t.from == state_ || (t.from < 0 && t.to != state_);
        if (applies && getBool(t.parameter) == t.value) {
            enter(t.to);
            break;
        }
    }
    if (!activeAndEnabled()) return;  // an event of the entered state may switch it off
    stateTime_ += seconds;
    // The frame is counted from the state's start and not wrapped: 0.3 s at 12 frames per second
    // is 3.6, so frame 3.
    show(static_cast<long>(std::floor(stateTime_ * controller->states[static_cast<std::size_t>(state_)].frameRate)));
}

void Animator::enter(int state) {
    state_ = state;
    stateTime_ = 0;
    // One before the first frame, so that show(0) fires the events of frame 0.
    shownFrame_ = -1;
    show(0);
}

void Animator::show(long frame) {
    const AnimatorState& s = controller->states[static_cast<std::size_t>(state_)];
    long count = static_cast<long>(s.frames.size());
    // A clip that does not loop stops at its last frame, and the events there fire once for each
    // entry.
    if (!s.loop) frame = std::min(frame, count - 1);
    // Every frame reached since the last one shown fires its events, in order.
    while (shownFrame_ < frame) {
        ++shownFrame_;
        // A slow frame skips no events: from 2 to 5 in a clip of 4 frames, this gives 3, 0, 1.
        int index = static_cast<int>(shownFrame_ % count);
        for (const auto& call : calls_)
            if (call.state == state_ && call.frame == index && !call.component->isDestroyed())
                (*call.operation)(*call.component);
        // Switched off by an event: the frame just counted will not fire again, and those still
        // owed follow once the animator advances again.
        if (!activeAndEnabled()) return;
    }
    if (renderer_) renderer_->sprite = s.frames[static_cast<std::size_t>(shownFrame_ % count)];
}

}  // namespace dustup
