// The visibility pass of every world: each sprite renderer's "seen" flag is recomputed against
// the views of the enabled cameras, and a renderer that leaves the view sends onInvisible to the
// components of its object. Under the views of the last pass, a renderer that is as at its last
// test keeps its answer (SpriteRenderer::keepsAnswer) and is not tested again: the runtime marks
// those switched, moved or destroyed since, and the pass compares only sprites and tilings.
#include <algorithm>
#include <cstring>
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
        lastViews_.swap(views_);
        views_.clear();
        for (Camera* cam : world_.cameras()) {
            if (!cam->activeAndEnabled()) continue;
            Vec3 vmin, vmax;
            cam->viewRect(vmin, vmax);
            views_.push_back({{vmin.x, vmin.y}, {vmax.x, vmax.y}});
        }
        const bool sameViews = sameAsLast();
        if (world_.spriteRenderers().size() >= kPrefetchFrom)
            sameViews ? update<true, true>() : update<true, false>();
        else
            sameViews ? update<false, true>() : update<false, false>();
    }

    // The views are those of the last pass, compared by their bits.
    bool sameAsLast() const {
        return views_.size() == lastViews_.size() &&
               (views_.empty() ||
                std::memcmp(views_.data(), lastViews_.data(), views_.size() * sizeof(SpriteRenderer::Box)) == 0);
    }

    template <bool kAskAhead, bool kSameViews>
    void update() {
        const std::vector<SpriteRenderer*>& renderers = world_.spriteRenderers();
        const double clock = world_.time().preciseClock();
        // Asked for ahead (platform/base/Prefetch.h): renderers eight on, their placements four.
        constexpr std::size_t kAhead = 4;
        // An onInvisible may add or remove renderers: the pass stops at the end of the list and
        // leaves those added to the next pass. Only those calls change the list.
        SpriteRenderer* const* list = renderers.data();
        std::size_t n = renderers.size();
        for (std::size_t i = 0; i < n; ++i) {
            if constexpr (kAskAhead) {
                if (i + 2 * kAhead < n) prefetchBlock<sizeof(SpriteRenderer)>(list[i + 2 * kAhead]);
                if (i + kAhead < n) prefetchBlock<sizeof(Transform)>(&list[i + kAhead]->object().transform);
            }
            SpriteRenderer* r = list[i];
            if (kSameViews && r->keepsAnswer()) continue;
            const bool on = r->activeAndEnabled();
            const SpriteRenderer::Box* box = on ? r->bounds() : nullptr;
            if (r->updateSeen(on, box && seen(*box), box != nullptr, clock) && r->object().activeInScene()) {
                const auto& components = r->object().components();
                for (std::size_t k = 0; k < components.size(); ++k)
                    if (components[k]->activeAndEnabled()) components[k]->onInvisible();
                list = renderers.data();
                n = std::min(n, renderers.size());
            }
        }
    }

    bool seen(const SpriteRenderer::Box& b) const {
        for (const SpriteRenderer::Box& v : views_)
            if (b.max.x >= v.min.x && b.min.x <= v.max.x && b.max.y >= v.min.y && b.min.y <= v.max.y) return true;
        return false;
    }

    World& world_;
    // This pass's views and the last one's, kept for their capacity.
    std::vector<SpriteRenderer::Box> views_, lastViews_;
};

std::unique_ptr<WorldPart> makeVisibility(World& world) { return std::make_unique<Visibility>(world); }
[[maybe_unused]] const bool joined = addWorldPart(&makeVisibility);

}  // namespace

}  // namespace dustup
