#pragma once
// The tags the game recognises objects by, compared exactly and case-sensitively. Each is an
// inline constant: a file's static initialisers that use one (the damage intakes) run after it
// is made, as it is defined earlier in that file, and Tag interns through function-local
// tables, so making one at start-up is safe.
#include "platform/core/Tag.h"

namespace dustup::tags {

inline const Tag Player{"Player"};
inline const Tag PlayerBullet{"PlayerBullet"};
inline const Tag Enemy{"Enemy"};
inline const Tag EnemyBullet{"EnemyBullet"};
inline const Tag Wall{"Wall"};
inline const Tag Spider{"Spider"};
inline const Tag BossCrocodile{"BossCrocodile"};
inline const Tag Crocodile{"Crocodile"};
inline const Tag ToffCowboy{"ToffCowboy"};
inline const Tag Sheriff{"Sheriff"};
inline const Tag SheriffSpider{"SheriffSpider"};
inline const Tag Axe{"Axe"};
inline const Tag Circle{"Circle"};
inline const Tag EaterUp{"EaterUp"};
inline const Tag EaterDown{"EaterDown"};
inline const Tag EnemyBoss1{"EnemyBoss1"};
inline const Tag BossRoom{"BossRoom"};
inline const Tag Bubble{"Bubble"};

// Every tag above, for the level-data linter.
inline const Tag* const all[] = {&Player,        &PlayerBullet, &Enemy,      &EnemyBullet, &Wall,          &Spider,
                                 &BossCrocodile, &Crocodile,    &ToffCowboy, &Sheriff,     &SheriffSpider, &Axe,
                                 &Circle,        &EaterUp,      &EaterDown,  &EnemyBoss1,  &BossRoom,      &Bubble};

}  // namespace dustup::tags
