/*
 * Runs a particle effect on the game clock: play() stamps the start, and each onFrame() compares
 * the time since then with the settings to decide whether the emitter emits and whether the object
 * may go.
 */
#include "platform/media/ParticleSystem.h"

#include "platform/core/Kind.h"
#include "platform/core/World.h"

namespace dustup {

DUSTUP_KIND(ParticleSystem) {
    kind.field("startLifetime", &ParticleSystem::startLifetime)
        .range(0, 60)
        .field("startSpeed", &ParticleSystem::startSpeed)
        .field("startSize", &ParticleSystem::startSize)
        .range(0, 1e4)
        .field("startColor", &ParticleSystem::startColor)
        .field("emissionRate", &ParticleSystem::emissionRate)
        .range(0, 1000)
        .field("duration", &ParticleSystem::duration)
        .range(0, 3600)
        .field("looping", &ParticleSystem::looping)
        .field("playOnCreate", &ParticleSystem::playOnCreate)
        .field("destroyWhenDone", &ParticleSystem::destroyWhenDone);
}

void ParticleSystem::play() {
    playing_ = true;
    // Playing again restarts the emission time; particles already flying are left alone.
    playStartedAt_ = world().time().clock();
}

void ParticleSystem::stop() { playing_ = false; }

float ParticleSystem::playTime() const { return world().time().clock() - playStartedAt_; }

void ParticleSystem::onFrame() {
    const Time& time = world().time();
    const float dt = time.deltaTime(), played = time.clock() - playStartedAt_;
    // Ageing comes before emitting, so a new particle is first aged in the next frame.
    emitter_.age(dt);
    if (playing_ && (looping || played < duration) && startLifetime > 0)
        emitter_.emit(dt, settings(), [this] { return transform().position(); });
    else
        emitter_.forgetOwed();
    // A particle emitted just before `duration` ends still has startLifetime to live: with 1 s
    // each, the object goes 2 s after play(). A stopped effect keeps its object.
    if (destroyWhenDone && !looping && playing_ && played >= duration + startLifetime) {
        playing_ = false;
        world().destroy(object());
    }
}

void ParticleSystem::onEnterScene() {
    if (playOnCreate) play();
}

}  // namespace dustup
