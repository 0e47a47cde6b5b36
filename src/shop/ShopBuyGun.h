#pragma once
#include "platform/base/Assets.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace dustup {

// A shop item that sells one gun, once. Gun advertisements run the same purchase.
class ShopBuyGun : public Component {
public:
    // Level data
    TemplateRef theGun;       // the gun on sale; its weaponName tells the kind
    int gunCost = 0;          // coins
    Ref<Object> alrdyHavGun;  // notice shown when the player already carries this kind of gun

    void BuyGun();

private:
    // State
    bool gunBought = false;  // this item has sold its gun
};

}  // namespace dustup
