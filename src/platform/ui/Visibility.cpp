// The visibility pass of every world: each sprite renderer's "seen" flag is recomputed against
// the views of the enabled cameras, and a renderer that leaves the view sends onInvisible to the
// components of its object.
#include <utility>
#include <vector>

#include "platform/base/Prefetch.h"
#include "platform/core/World.h"
#include "platform/core/WorldPart.h"
#include "platform/media/SpriteRenderer.h"
#include "platform/ui/Camera.h"

namespace dustup {

namespace {

class Visibility : public WorldPart {
public:
    explicit Visibility(World& world) : world_(world) {
        world.hooks().visibility.emplace_back([this](float) { run(); });
    }

private:
    void run() {
        // The views are taken once, as the pass starts.
        views_.clear();
        for (Camera* cam : world_.cameras()) {
            if (!cam->activeAndEnabled()) continue;
            Vec3 vmin, vmax;
            cam->viewRect(vmin, vmax);
            views_.emplace_back(vmin, vmax);
        }
        if (world_.spriteRenderers().size() >= kPrefetchFrom) update<true>();
        else update<false>();
    }

    template <bool kAskAhead>
    void update() {
        const std::vector<SpriteRenderer*>& renderers = world_.spriteRenderers();
        const double clock = world_.time().preciseClock();
        // Asked for ahead (platform/base/Prefetch.h): renderers eight on, their placements four.
        constexpr std::size_t kAhead = 4;
        // An onInvisible may add or remove renderers: the pass stops at the end of the list and
        // leaves those added to the next pass.
        for (std::size_t i = 0, n = renderers.size(); i < n && i < renderers.size(); ++i) {
            if constexpr (kAskAhead) {
                if (i + 2 * kAhead < renderers.size()) prefetchBlock<sizeof(SpriteRenderer)>(renderers[i + 2 * kAhead]);
                if (i + kAhead < renderers.size())
                    prefetchBlock<sizeof(Transform)>(&renderers[i + kAhead]->object().transform);
            }
            SpriteRenderer* r = renderers[i];
            Vec3 min, max;
            const bool drawn = r->activeAndEnabled() && r->bounds(min, max);
            if (r->updateSeen(drawn && seen(min, max), drawn, clock) && r->object().activeInScene()) {
                const auto& components = r->object().components();
                for (std::size_t k = 0; k < components.size(); ++k)
                    if (components[k]->activeAndEnabled()) components[k]->onInvisible();
            }
        }
    }

    bool seen(Vec3 min, Vec3 max) const {
        for (const auto& [vmin, vmax] : views_)
            if (max.x >= vmin.x && min.x <= vmax.x && max.y >= vmin.y && min.y <= vmax.y) return true;
        return false;
    }

    World& world_;
    std::vector<std::pair<Vec3, Vec3>> views_;  // kept for its capacity
};

std::unique_ptr<WorldPart> makeVisibility(World& world) { return std::make_unique<Visibility>(world); }
[[maybe_unused]] const bool joined = addWorldPart(&makeVisibility);

}  // namespace

}  // namespace dustup
