/*
 * Walks the scene's object trees from the roots down, tests the tags of active objects against the
 * damage intakes marked as enemies, and keeps the closest match whose projected position lies
 * within the screen. One struct carries the best find so far through the recursion. The result is
 * written out just when something was found, so the caller's `at` keeps its value on a miss.
 */
#include "game/AimTarget.h"

#include "game/DamageIntake.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/ui/Camera.h"

namespace dustup {

namespace {

bool isEnemy(const Object& o) {
    static const Tag untagged{};
    for (const DamageIntake& intake : damageIntakes())
        if (intake.enemy && !(intake.tag == untagged) && (o.compareTag(intake.tag) || o.compareTag(intake.otherTag)))
            return true;
    return false;
}

struct Search {
    const Camera& camera;
    const Screen& screen;
    Vec2 from;
    bool found = false;
    float best = 0;
    Vec2 at{};

    void visit(const Object& o) {
        // Returning here skips the children too, so an inactive parent hides its whole subtree
        // from the search.
        if (!o.activeInScene()) return;
        if (isEnemy(o)) {
            Vec3 p = camera.worldToScreen(o.transform.position());
            // Squared distance gives the same order as distance and needs no root: offsets of 3
            // and 4 pixels compare as 25.
            float dx = p.x - from.x, dy = p.y - from.y, d = dx * dx + dy * dy;
            bool onScreen = p.x >= 0 && p.y >= 0 && p.x <= static_cast<float>(screen.width) &&
                            p.y <= static_cast<float>(screen.height);
            if (onScreen && (!found || d < best)) found = true, best = d, at = {p.x, p.y};
        }
        for (const auto& child : o.children()) visit(*child);
    }
};

}  // namespace

bool nearestEnemyOnScreen(World& world, Vec2 from, Vec2& at) {
    const Camera* camera = world.mainCamera();
    if (!camera) return false;
    Search search{*camera, world.screen(), from};
    for (const auto& root : world.roots()) search.visit(*root);
    if (search.found) at = search.at;
    return search.found;
}

}  // namespace dustup
