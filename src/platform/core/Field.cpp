/*
 * Passes references through a CopyMap while fields are copied: those into the copied trees come
 * out naming the copies.
 */
#include "platform/core/Field.h"

#include "platform/core/Copy.h"

namespace dustup {

std::shared_ptr<Component> copiedComponent(const CopyMap& map, const std::shared_ptr<Component>& c) {
    return map.mapped(c);
}

void FieldCodec<Ref<Object>>::copy(const Ref<Object>& from, Ref<Object>& to, const CopyMap& map) {
    to = map.mapped(from);
}

void FieldCodec<std::vector<Ref<Object>>>::copy(const std::vector<Ref<Object>>& from, std::vector<Ref<Object>>& to,
                                                const CopyMap& map) {
    // What the target list held is dropped; order and length follow the source.
    to.clear();
    to.reserve(from.size());
    for (const Ref<Object>& o : from) to.push_back(map.mapped(o));
}

}  // namespace dustup
