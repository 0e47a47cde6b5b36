/*
 * Turns blows and dashes into times on the world's precise clock. Flashes and trails set an end
 * time on sprite renderers, a shake sets its strength, start and end on the main camera, and a
 * rumble is passed to the input as a request. Nothing here draws or counts down.
 */
#include "game/Feedback.h"

#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/media/SpriteRenderer.h"
#include "platform/services/PlayerFiles.h"
#include "platform/ui/Camera.h"

namespace dustup {

namespace {
constexpr double kFlashSeconds = 0.06;

// Marks the renderers of the whole subtree, inactive children included, with one shared end time.
void flashTree(Object& o, double until) {
    for (const auto& c : o.components())
        if (auto* r = asA<SpriteRenderer>(c.get())) r->flashUntil = until;
    for (const auto& child : o.children()) flashTree(*child, until);
}
}  // namespace

void flashHit(Object& hit) {
    // Without a world there is no clock to time the flash by.
    if (!World::exists()) return;
    flashTree(hit, World::current().time().preciseClock() + kFlashSeconds);
}

void leaveTrail(Object& mover, double seconds) {
    if (!World::exists()) return;
    for (const auto& c : mover.components())
        if (auto* r = asA<SpriteRenderer>(c.get())) r->trailUntil = World::current().time().preciseClock() + seconds;
}

void shakeCamera(World& world, float strength, float seconds) {
    // The player's settings turn it off; without player files it stays on.
    if (PlayerFiles* files = installedPlayerFiles(); files && !files->settings().screenShake) return;
    Camera* camera = world.mainCamera();
    if (!camera) return;
    double now = world.time().preciseClock();
    if (camera->shakeUntil > now) {
        // The running shake counts by the share of its time still left: 0.16 at half time weighs
        // 0.08, so a new shake of 0.06 is dropped while one of 0.1 takes over. The divisor is
        // above 0, as the end lies after now and the start does not.
        float left = static_cast<float>((camera->shakeUntil - now) / (camera->shakeUntil - camera->shakeStart));
        if (camera->shakeStrength * left > strength) return;
    }
    camera->shakeStrength = strength;
    camera->shakeStart = now;
    camera->shakeUntil = now + seconds;
}

void rumblePad(World& world, float strength, float seconds) { world.input().requestRumble(strength, seconds); }

}  // namespace dustup
