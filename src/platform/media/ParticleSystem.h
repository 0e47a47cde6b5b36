#pragma once
// A particle effect. The game sets how long new particles live; the particles move in the
// frame pass, and drawing them is the window's.
#include <cstddef>

#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/media/ParticleEmitter.h"

namespace dustup {

// Its settings (what it emits, how long and how fast) are its fields, with playOnCreate and
// destroyWhenDone.
class ParticleSystem : public Component, public ParticleSettings {
public:
    using Particle = ParticleEmitter::Particle;
    using Particles = ParticleEmitter::Particles;
    static constexpr std::size_t kMostParticles = ParticleEmitter::kMostParticles;

    bool playOnCreate = true;
    // A one-shot effect (not looping) removes its object once its last particle has died.
    bool destroyWhenDone = false;

    void play();
    void stop();
    bool isPlaying() const { return playing_; }
    // Seconds since the last play (game time).
    float playTime() const;
    const Particles& particles() const { return emitter_.particles(); }
    const ParticleSettings& settings() const { return *this; }

    // Ages and moves the particles by the frame time, lets the dead go and emits new ones.
    void onFrame() override;

protected:
    void onEnterScene() override;

private:
    bool playing_ = false;
    float playStartedAt_ = 0;
    ParticleEmitter emitter_;
};

}  // namespace dustup
