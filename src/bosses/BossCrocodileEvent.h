#pragma once
#include "bosses/BossCrocodile.h"
#include "platform/base/Assets.h"
#include "platform/base/Routine.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/media/Animator.h"

namespace dustup {

// Sits on the crocodile boss's animated object; its throwing animation calls DelayBetween and
// ThrowCowboy at marked frames. What is thrown, and how long the animation pauses before it,
// follow the boss's throw flags; with neither set the animation runs on untouched.
class BossCrocodileEvent : public Component {
public:
    // Level data
    float delayCowboy = 0;      // seconds the animation pauses before a cowboy throw
    float delayBubble = 0;      // seconds the animation pauses before a bubble throw
    TemplateRef cowboy;         // carries CowboySpin
    TemplateRef bubble;         // carries BlowBubble
    Ref<Object> spwnPos;        // where thrown objects appear
    float throwDirectionX = 0;  // the throw force given to the cowboy
    float throwDirectionY = 0;
    float torque = 0;             // the spin given to the cowboy
    float speed = 0;              // level data that the throw does not use
    Ref<BossCrocodile> bossCroc;  // whose throw flags decide what is thrown

    void onCreate() override;

    void DelayBetween();
    void ThrowCowboy();

private:
    // State
    Ref<Animator> anim;  // its own; switched off during a pause

    Routine DelayCO();
};

}  // namespace dustup
