/*
 * Simulates an effect's particles once a frame: the living age and move, the dead are dropped, and
 * new ones leave the object's position while the play lasts. play() only marks the start on the
 * game clock; emission and the removal of a finished effect are both worked out from that time.
 */
#include "platform/media/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "platform/core/Kind.h"
#include "platform/core/World.h"

namespace dustup {

DUSTUP_KIND(ParticleSystem) {
    kind.field("startLifetime", &ParticleSystem::startLifetime).range(0, 60)
        .field("startSpeed", &ParticleSystem::startSpeed)
        .field("startSize", &ParticleSystem::startSize).range(0, 1e4)
        .field("startColor", &ParticleSystem::startColor)
        .field("emissionRate", &ParticleSystem::emissionRate).range(0, 1000)
        .field("duration", &ParticleSystem::duration).range(0, 3600)
        .field("looping", &ParticleSystem::looping)
        .field("playOnCreate", &ParticleSystem::playOnCreate)
        .field("destroyWhenDone", &ParticleSystem::destroyWhenDone);
}

void ParticleSystem::play() {
    playing_ = true;
    playStartedAt_ = world().time().clock();
}

void ParticleSystem::stop() { playing_ = false; }

float ParticleSystem::playTime() const { return world().time().clock() - playStartedAt_; }

namespace {
// Where new particles fly: the effects' own numbers, apart from the game's random numbers.
std::minstd_rand& particleRandom() {
    static std::minstd_rand random{12345};
    return random;
}
}  // namespace

void ParticleSystem::advance(float dt) {
    for (Particle& p : particles_) {
        p.age += dt;
        p.position.x += p.velocity.x * dt;
        p.position.y += p.velocity.y * dt;
    }
    // Dropped before emission, so that their places count as free under the limit in this same
    // frame.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
    bool emitting = playing_ && (looping || playTime() < duration) && startLifetime > 0;
    if (!emitting) {
        // Particles in flight live on after emission ends, but the fraction due is forgotten, so
        // the next play starts from zero.
        owed_ = 0;
        return;
    }
    if (particles_.capacity() == 0) {
        // Room for as many as can live at once, in one allocation.
        float alive = emissionRate * std::min(startLifetime, looping ? startLifetime : duration) + 2;
        particles_.reserve(std::min(kMostParticles, static_cast<std::size_t>(std::max(alive, 1.0f))));
    }
    // Carries fractions between frames: 10 per second at 0.016 s adds 0.16, so the seventh frame
    // reaches 1.12, emits one and keeps 0.12.
    owed_ += emissionRate * dt;
    std::uniform_real_distribution<float> turn(0.0f, 6.2831853f), spread(0.5f, 1.0f);
    Vec3 origin = transform().position();
    while (owed_ >= 1 && particles_.size() < kMostParticles) {
        owed_ -= 1;
        float a = turn(particleRandom()), s = startSpeed * spread(particleRandom());
        particles_.push_back({{origin.x, origin.y}, {std::cos(a) * s, std::sin(a) * s}, 0, startLifetime, startSize, startColor});
    }
    // What the limit held back is dropped; kept, it would burst out as soon as places came free.
    if (owed_ >= 1) owed_ = 0;
}

void ParticleSystem::onFrame() {
    advance(world().time().deltaTime());
    if (destroyWhenDone && !looping && playing_ && playTime() >= duration + startLifetime) {
        // Cleared first, so the removal is asked for once.
        playing_ = false;
        world().destroy(object());
    }
}

void ParticleSystem::onEnterScene() {
    if (playOnCreate) play();
}

}  // namespace dustup
