#pragma once
#include "platform/core/Component.h"
#include "platform/core/Template.h"
#include "platform/physics/Collider.h"

namespace dustup {

// A gun lying in the level. A kind of gun the character does not carry yet joins its gun
// list; a kind it carries is taken all the same and gives nothing.
class GunPickUp : public Component {
public:
    // Level data
    TemplateRef theGun;  // carries a GunShooting

    void onTriggerBegin(Collider& other) override;
};

}  // namespace dustup
