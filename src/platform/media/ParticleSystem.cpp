#include "platform/media/ParticleSystem.h"

#include "platform/core/Kind.h"
#include "platform/core/World.h"

namespace dustup {

DUSTUP_KIND(ParticleSystem) {
    kind.field("startLifetime", &ParticleSystem::startLifetime)
        .field("startSpeed", &ParticleSystem::startSpeed)
        .field("startSize", &ParticleSystem::startSize)
        .field("startColor", &ParticleSystem::startColor)
        .field("emissionRate", &ParticleSystem::emissionRate)
        .field("duration", &ParticleSystem::duration)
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

void ParticleSystem::onFrame() {
    if (destroyWhenDone && !looping && playing_ && playTime() >= duration + startLifetime) {
        playing_ = false;
        world().destroy(object());
    }
}

void ParticleSystem::onEnterScene() {
    if (playOnCreate) play();
}

}  // namespace dustup
