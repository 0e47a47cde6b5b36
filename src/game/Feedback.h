#pragma once
// What the player sees and feels of a blow or a dash: a white flash of the sprite hit, a short
// shake of the picture, a rumble of the controller, a trail behind a dashing character. None
// changes play; nothing in the game reads them back.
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

// Asks the front end for a rumble of the controller (a vibration in the web page) of `strength`
// (0 to 1) for `seconds`; the player's rumble setting and the device decide there.
void rumblePad(World& world, float strength, float seconds);

// Strengths of the game's shakes and rumbles.
constexpr float kHurtShake = 0.06f, kHurtShakeSeconds = 0.18f;
constexpr float kExplosionShake = 0.16f, kExplosionShakeSeconds = 0.35f;
constexpr float kHurtRumble = 0.5f, kExplosionRumble = 1.0f;

}  // namespace dustup
