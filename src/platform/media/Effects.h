#pragma once
// The world's one-shot effects, kept as plain records without objects of their own: the bursts
// that hits, hurts and deaths leave, dozens a second in a busy fight. A template is played so
// when all it holds is a particle system that plays once as it is made and removes its object
// when done, with at most a sprite beside it (the splash shown while the particles fly); it
// then plays, moves its particles, shows and ends as that object would. Any other template is
// spawned as an object.
#include <cstdint>
#include <vector>

#include "platform/base/Assets.h"
#include "platform/base/Math.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/core/WorldPart.h"
#include "platform/media/ParticleEmitter.h"

namespace dustup {

class World;

class Effects : public WorldPart {
public:
    // What drawing reads of the template's sprite renderer.
    struct Look {
        SpriteRef sprite;  // null: no sprite to show
        Color color{};
        bool flipX = false, flipY = false;
        int sortingLayer = 0, sortingOrder = 0;
        Vec3 drawOffset{};
    };
    struct Effect {
        ParticleSettings settings;
        Vec3 origin;          // where its particles start
        float startedAt = 0;  // the game clock as it began
        // The precise clock then: one played during the frame pass waits for the next frame.
        double playedAt = 0;
        bool done = false;  // over: shown this frame, gone before the next
        // Its place in the play order, which is its drawing order among effects.
        std::uint64_t order = 0;
        Look look;
        Affine2 place;  // the sprite's map, as its object's would be
        ParticleEmitter emitter;
    };

    explicit Effects(World& world);

    // Whether `t` plays as a record (see the top of this file).
    static bool playsAsRecord(const Template& t);
    // Plays `t`, which must play as a record, at a place.
    void play(const Template& t, Vec3 at, Quat rotation);
    // The effects playing, in no order (each knows its own).
    const std::vector<Effect>& playing() const { return effects_; }

private:
    void advance(float dt);

    World& world_;
    std::vector<Effect> effects_;
    std::uint64_t played_ = 0;
};

// Plays an effect's template at a place: as a record of the world when it is one that plays so,
// else spawned as an object (an empty reference stops the game as spawn() does).
void playEffect(World& world, const TemplateRef& t, Vec3 at, Quat rotation);

}  // namespace dustup
