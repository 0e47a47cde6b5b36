#pragma once
#include "platform/base/Assets.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace dustup {

// A shop item that sells one gun, once. Gun advertisements run the same purchase.
class ShopBuyGun : public Component {
public:
    TemplateRef theGun;
    int gunCost = 0;

private:
    bool gunBought = false;

public:
    Ref<Object> alrdyHavGun;  // notice shown when the player already carries this kind of gun

    void BuyGun();
};

}  // namespace dustup
