#pragma once
// A particle effect. The game sets how long new particles live; the particles move in the
// frame pass, and drawing them is the window's.
#include <vector>

#include "platform/base/BlockPool.h"
#include "platform/base/Math.h"
#include "platform/core/Component.h"

namespace dustup {

class ParticleSystem : public Component {
public:
    // A particle flies on the view's plane: two coordinates for its place and its velocity.
    struct Particle {
        Vec2 position, velocity;
        float age = 0, life = 0, size = 0;
        Color color;
    };
    static constexpr std::size_t kMostParticles = 256;
    // Kept in the block pool: effects come and go with every hit, and the next takes the
    // memory of the last.
    using Particles = std::vector<Particle, BlockPoolAllocator<Particle>>;

    float startLifetime = 1;  // seconds a new particle lives; 0 makes no visible particles
    float startSpeed = 1;
    float startSize = 0.2f;
    Color startColor{};
    float emissionRate = 10;  // particles per second while playing
    float duration = 1;       // seconds of emission per play
    bool looping = true;
    bool playOnCreate = true;
    // A one-shot effect (not looping) removes its object once its last particle has died.
    bool destroyWhenDone = false;

    void play();
    void stop();
    bool isPlaying() const { return playing_; }
    // Seconds since the last play (game time).
    float playTime() const;
    const Particles& particles() const { return particles_; }

    // Ages and moves the particles by the frame time, lets the dead go and emits new ones.
    void onFrame() override;

protected:
    void onEnterScene() override;

private:
    void advance(float seconds);

    bool playing_ = false;
    float playStartedAt_ = 0;
    Particles particles_;
    float owed_ = 0;  // particles due but not yet emitted
};

}  // namespace dustup
