#pragma once
// A particle effect. The game sets how long new particles live; drawing is the window's.
#include "platform/base/Math.h"
#include "platform/core/Component.h"

namespace dustup {

class ParticleSystem : public Component {
public:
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

    void onFrame() override;

protected:
    void onEnterScene() override;

private:
    bool playing_ = false;
    float playStartedAt_ = 0;
};

}  // namespace dustup
