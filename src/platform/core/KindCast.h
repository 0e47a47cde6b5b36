#pragma once
// Whether a component is of a kind, and the component as that kind: the casts that objects'
// look-ups and the field codecs' copies (core/Field.h) use. Kind.h includes this file at its
// end, so that every file that registers a kind has the casts its fields' codecs instantiate.
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Kind.h"

namespace dustup {

// Whether a component is a T (its class or one derived from it). Each component kind's answer
// for T is worked out once, with a cast, and kept: the lookups below run on hot paths, and a
// cast that misses compares type names.
template <class T>
bool isA(const Component& c) {
    const Kind* k = c.kind();
    if (!k) return dynamic_cast<const T*>(&c) != nullptr;
    if (k == Kind::of<T>()) return true;
    static std::vector<std::int8_t> known;  // by kind index: 0 not yet known, 1 a T, -1 not
    const auto i = static_cast<std::size_t>(k->index);
    if (i >= known.size()) known.resize(i + 1, 0);
    if (!known[i]) known[i] = dynamic_cast<const T*>(&c) ? 1 : -1;
    return known[i] > 0;
}

// The component as a T, or null.
template <class T>
T* asA(Component* c) {
    return c && isA<T>(*c) ? static_cast<T*>(c) : nullptr;
}
template <class T>
std::shared_ptr<T> asA(const std::shared_ptr<Component>& c) {
    if constexpr (std::is_base_of_v<Component, T>)
        return c && isA<T>(*c) ? std::static_pointer_cast<T>(c) : nullptr;
    else
        return std::dynamic_pointer_cast<T>(c);
}

}  // namespace dustup
