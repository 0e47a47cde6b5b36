#include "world/Breakables.h"

#include "game/Tags.h"
#include "platform/core/Kind.h"
#include "platform/core/World.h"

namespace dustup {

DUSTUP_KIND(Breakables) {
    kind.field("maxPieces", &Breakables::maxPieces)
        .range(0, 100)
        .field("brokenPieces", &Breakables::brokenPieces)
        .field("dropChance", &Breakables::dropChance)
        .field("caterpillarChance", &Breakables::caterpillarChance)
        .field("caterpillar", &Breakables::caterpillar)
        .field("healthPickup", &Breakables::healthPickup);
}

namespace {
// Pieces start spread this far along the diagonal through the breakable.
constexpr float kPieceSpread = 1.5f;
// Pieces still flying this long after the break are removed.
constexpr float kPieceLifetime = 3;
}  // namespace

void Breakables::onTriggerBegin(Collider& other) {
    if (!other.object().compareTag(tags::PlayerBullet)) return;
    World& w = world();
    Random& random = w.random();
    Vec3 here = transform().position();

    for (int i = 0; i < maxPieces; ++i) {
        int k = random.range(1, static_cast<int>(brokenPieces.size()));
        Ref<Object> piece = w.spawn(brokenPieces[static_cast<std::size_t>(k)], here, Quat::identity());
        // One draw for both axes, so the pieces line up along the diagonal.
        float r = random.range(-kPieceSpread, kPieceSpread);
        piece->transform.translateWorld({r, r, 0});
        w.destroy(*piece, kPieceLifetime);
    }

    // Rolls of 0 to 100 inclusive: a drop chance of 0 still drops now and then. The second
    // roll is drawn even when a drop was already made, so two shots in one step draw alike.
    int a = random.range(0, 101);
    if (a <= dropChance) {
        int b = random.range(0, 101);
        if (!broken) {
            w.spawn(b < caterpillarChance ? caterpillar : healthPickup, here, Quat::identity());
            broken = true;
        }
    }

    w.destroy(object());
}

}  // namespace dustup
