#include "enemies/SheriffSpider.h"

#include "enemies/Spider.h"
#include "platform/core/Kind.h"

namespace dustup {

DUSTUP_KIND(SheriffSpider) { describeSheriffSpawner(kind); }

namespace {
// A fixed speed, whatever the spider template had.
constexpr float kLooseSpeed = 4;
}  // namespace

void SheriffSpider::releaseEnemy(Ref<Object> spawned) { releaseAs<Spider>(spawned, kLooseSpeed); }

}  // namespace dustup
