#pragma once
#include "platform/base/Assets.h"
#include "platform/base/Routine.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/media/Animator.h"

namespace dustup {

// The thrower on an animated object: its animation calls Delay to hold itself still for a
// moment and ThrowBomb to release a bomb (or, with isBubble, a thrown object that sets itself
// up). Nothing in the code calls either; the moments are marked in the animation.
class CrocodileEvent : public Component {
public:
    // Level data
    bool isBubble = false;      // the thrown object sets itself up: only spawn it
    float delay = 0;            // seconds the animation holds still
    TemplateRef tofBomb;        // what is thrown: a bomb, or with isBubble anything
    Ref<Object> spwnPos;        // where thrown objects appear
    float throwDirectionX = 0;  // horizontal factor handed to the bomb
    float throwDirectionY = 0;  // vertical force handed to the bomb
    float torque = 0;           // handed to the bomb
    float speed = 0;            // horizontal force multiplier for a player minDistance away
    float minDistance = 12;     // the distance at which speed is handed over unscaled

    void onCreate() override;

    void Delay();
    void ThrowBomb();

private:
    // State
    Ref<Animator> anim;  // its own, switched off during a Delay

    Routine DelayCO();
};

}  // namespace dustup
