#pragma once
// What the player sees of a blow: a white flash of the sprite hit and a short shake of the
// picture. Both only change how things are drawn; nothing in the game reads them back.
namespace dustup {

class Object;
class World;

// The object's sprites (its own and its children's) drawn white for the next two frames or so.
void flashHit(Object& hit);
// Shakes the main camera's picture by up to `strength` world units, fading over `seconds`;
// nothing when the player's settings turn screen shake off. A weaker shake never cuts a stronger short.
void shakeCamera(World& world, float strength, float seconds);

// Strengths of the game's shakes.
constexpr float kHurtShake = 0.06f, kHurtShakeSeconds = 0.18f;
constexpr float kExplosionShake = 0.16f, kExplosionShakeSeconds = 0.35f;

}  // namespace dustup
