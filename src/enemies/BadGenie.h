#pragma once
#include "platform/base/Routine.h"
#include "platform/core/Component.h"
#include "platform/core/Template.h"
#include "platform/media/SpriteRenderer.h"

namespace dustup {

// The genie that fights the player: while the player is inside its trigger area it faces the
// player and fires shots that home in on it. It stays timeGenieOut seconds from its first frame.
class BadGenie : public Component {
public:
    // Level data
    TemplateRef badGenieBullet;  // the homing shot
    float fireRate = 0;          // seconds between shots
    float shootRange = 0;        // unused: the trigger area is the range
    float timeGenieOut = 0;      // seconds it stays, from its first frame

    void onStart() override;
    void onFrame() override;
    void onTriggerStay(Collider& other) override;

private:
    // State
    float fireCounter = 0;        // counts down to the next shot while the player is inside
    Ref<SpriteRenderer> sr;       // its own sprite, mirrored to face the player
    bool stayTimerBegun = false;  // the stay has begun to run out

    Routine BadGenieOut();
};

}  // namespace dustup
