#pragma once
#include "platform/core/Component.h"
#include "platform/core/InstanceSlot.h"
#include "platform/media/AudioSource.h"

namespace dustup {

// The twelve shared sound cues of a level. To start a cue is to play its source from the start.
class AudioManager : public Component {
public:
    static inline InstanceSlot<AudioManager> instance;

    // Level data
    Ref<AudioSource> playerBulletAudio;
    Ref<AudioSource> enemyHitAudio;
    Ref<AudioSource> oilBarrelHitAudio;
    Ref<AudioSource> explosionAudio;
    Ref<AudioSource> pickupHealthAudio;
    Ref<AudioSource> enemyDeathAudio;
    Ref<AudioSource> playerHurtAudio;
    Ref<AudioSource> playerDeathAudio;
    Ref<AudioSource> genieOutAudio;
    Ref<AudioSource> doorCloseAudio;
    Ref<AudioSource> levelCompleteMusic;
    Ref<AudioSource> coinCollectedAudio;

    void onCreate() override;

    void EnemyHitAudio();
    void OilBarrelHitAudio();
    void Explosion();
    void PickupHealth();
    void EnemyDeath();
};

}  // namespace dustup
