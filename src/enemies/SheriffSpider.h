#pragma once
#include "enemies/SheriffSpawner.h"

namespace dustup {

// The sheriff that releases spiders: each new one gets a chase range of 18, stands still for
// haltTime seconds and then runs at speed 4. Its object carries the tag "SheriffSpider".
class SheriffSpider : public SheriffSpawner {
protected:
    void releaseEnemy(Ref<Object> spawned) override;
};

}  // namespace dustup
