#include "platform/media/Effects.h"

#include <utility>

#include "platform/core/Kind.h"
#include "platform/core/World.h"
#include "platform/media/ParticleSystem.h"
#include "platform/media/SpriteRenderer.h"

namespace dustup {

Effects::Effects(World& world) : world_(world) {
    world.effects_ = this;
    world.hooks().afterFramePass.emplace_back([this](float dt) { advance(dt); });
    world.hooks().sceneEnds.emplace_back([this] { effects_.clear(); });
}

bool Effects::playsAsRecord(const Template& t) {
    const Object* root = t.root.get();
    if (!root || !root->activeSelf() || !root->children().empty()) return false;
    const ParticleSystem* particles = nullptr;
    const SpriteRenderer* look = nullptr;
    for (const auto& c : root->components()) {
        if (!c->enabled()) return false;
        if (c->kind() == Kind::of<ParticleSystem>() && !particles)
            particles = static_cast<const ParticleSystem*>(c.get());
        else if (c->kind() == Kind::of<SpriteRenderer>() && !look)
            look = static_cast<const SpriteRenderer*>(c.get());
        else
            return false;
    }
    // A tiled or flashing sprite is drawn as its object's only.
    const bool plainLook = !look || (look->tileSize.x == 0 && look->tileSize.y == 0 && look->flashUntil == 0);
    return particles && particles->playOnCreate && particles->destroyWhenDone && !particles->looping && plainLook;
}

void Effects::play(const Template& t, Vec3 at, Quat rotation) {
    const Object& root = *t.root;
    Effect& e = effects_.emplace_back();
    e.order = ++played_;
    for (const auto& c : root.components()) {
        if (c->kind() == Kind::of<ParticleSystem>()) {
            e.settings = static_cast<const ParticleSystem&>(*c).settings();
        } else {
            const auto& r = static_cast<const SpriteRenderer&>(*c);
            e.look = {r.sprite, r.color, r.flipX, r.flipY, r.sortingLayer, r.sortingOrder, r.drawOffset};
        }
    }
    e.origin = at;
    e.startedAt = world_.time().clock();
    e.playedAt = world_.time().preciseClock();
    e.place = Affine2::placing(at, rotation, root.transform.localScale());
}

// As the object's particle system does in the frame pass: an effect played in the pass itself
// (by another component's onFrame) starts with the next frame, as a component made then would.
// An effect that ended in the last frame goes, its place taken by the last one: the drawing
// order follows the effects' play order, not their places here.
void Effects::advance(float dt) {
    const Time& time = world_.time();
    const float clock = time.clock();
    const double now = time.preciseClock();
    for (std::size_t i = 0; i < effects_.size();) {
        Effect& e = effects_[i];
        if (e.done) {
            if (i + 1 != effects_.size()) e = std::move(effects_.back());
            effects_.pop_back();
            continue;
        }
        ++i;
        if (e.playedAt == now) continue;
        const ParticleSettings& s = e.settings;
        const float played = clock - e.startedAt;
        e.emitter.age(dt);
        if (played < s.duration && s.startLifetime > 0)
            e.emitter.emit(dt, s, [&e] { return e.origin; });
        else
            e.emitter.forgetOwed();
        e.done = played >= s.duration + s.startLifetime;
    }
}

void playEffect(World& world, const TemplateRef& t, Vec3 at, Quat rotation) {
    if (t && Effects::playsAsRecord(*t))
        world.effects().play(*t, at, rotation);
    else
        world.spawn(t, at, rotation);
}

namespace {
std::unique_ptr<WorldPart> makeEffects(World& world) { return std::make_unique<Effects>(world); }
[[maybe_unused]] const bool joined = addWorldPart(&makeEffects);
}  // namespace

}  // namespace dustup
