#pragma once
// What the player sees of a blow or a dash: a white flash of the sprite hit, a short shake of the
// picture, a trail behind a dashing character. They only change how things are drawn; nothing in the game reads them back.
namespace dustup {

class Object;
class World;

// The object's sprites (its own and its children's) drawn white for the next two frames or so.
void flashHit(Object& hit);
// The object's own sprite leaves a fading trail behind it for `seconds` (a dash).
void leaveTrail(Object& mover, double seconds);
// Shakes the main camera's picture by up to `strength` world units, fading over `seconds`;
// nothing when the player's settings turn screen shake off. A weaker shake never cuts a stronger short.
void shakeCamera(World& world, float strength, float seconds);

// Strengths of the game's shakes.
constexpr float kHurtShake = 0.06f, kHurtShakeSeconds = 0.18f;
constexpr float kExplosionShake = 0.16f, kExplosionShakeSeconds = 0.35f;

}  // namespace dustup
