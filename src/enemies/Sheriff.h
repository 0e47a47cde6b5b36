#pragma once
#include "enemies/SheriffSpawner.h"

namespace dustup {

// The sheriff that releases standard enemies: each new one gets a chase range of 18, stands
// still for haltTime seconds and then moves at speed 3. Its object carries the tag "Sheriff".
class Sheriff : public SheriffSpawner {
protected:
    void releaseEnemy(Ref<Object> spawned) override;
};

}  // namespace dustup
