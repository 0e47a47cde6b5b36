#pragma once
#include "platform/base/Assets.h"
#include "platform/base/Routine.h"
#include "platform/core/Component.h"
#include "platform/media/SpriteRenderer.h"

namespace dustup {

// The genie that fights the player: while the player is inside its trigger area it faces the
// player and fires shots that home in on it. It stays timeGenieOut seconds from its first frame.
class BadGenie : public Component {
public:
    TemplateRef badGenieBullet;
    float fireRate = 0;  // seconds between shots

private:
    float fireCounter = 0;

public:
    float shootRange = 0;  // unused: the trigger area is the range
    float timeGenieOut = 0;

private:
    Ref<SpriteRenderer> sr;
    bool stayTimerBegun = false;

public:
    void onStart() override;
    void onFrame() override;
    void onTriggerStay(Collider& other) override;

private:
    Routine BadGenieOut();
};

}  // namespace dustup
