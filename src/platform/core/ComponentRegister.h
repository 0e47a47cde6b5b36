#pragma once
// The components of one runtime kind in a world's scene (cameras, sprite renderers, animators,
// buttons), kept by the components themselves as they join and leave it. Each entry is held as
// its own kind, for the passes and tools that read the list, and as a component, so that the
// world can choose among them and sweep destroyed ones out without knowing the kind.
#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/core/Component.h"

namespace dustup {

template <class T>
class ComponentRegister {
public:
    const std::vector<T*>& items() const { return items_; }
    const std::vector<Component*>& components() const { return components_; }

    void add(T& c) {
        items_.push_back(&c);
        components_.push_back(&c);
    }
    void remove(const T& c) {
        auto at = std::find(items_.begin(), items_.end(), &c);
        if (at == items_.end()) return;
        components_.erase(components_.begin() + (at - items_.begin()));
        items_.erase(at);
    }
    // Drops the destroyed entries, in one pass however many went.
    void sweep() {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < items_.size(); ++i) {
            if (components_[i]->isDestroyed()) continue;
            items_[kept] = items_[i];
            components_[kept++] = components_[i];
        }
        items_.resize(kept);
        components_.resize(kept);
    }

private:
    std::vector<T*> items_;
    std::vector<Component*> components_;
};

}  // namespace dustup
