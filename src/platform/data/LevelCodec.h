#pragma once
// How level data writes a field's value and how the tools read it back: one level codec for
// each field type (core/Field.h), found by the type. writeField, readField and fieldIsEmpty
// (FieldValue.h) go through them. Adding a field type means a core codec where the value's type
// is defined and a level codec here: the table stops the program at its first use when a type
// has none.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>

#include "platform/core/Field.h"
#include "platform/data/FieldValue.h"

namespace dustup {

struct LevelCodec {
    FieldType type;
    // Writes `v` into field `f` of `c`: "" when the value was taken, otherwise the problem.
    std::string (*write)(const FieldInfo& f, Component& c, const JsonValue& v, ValueScope& scope);
    // The field's current value as JSON: references as object paths, assets as their paths.
    nlohmann::json (*read)(const FieldInfo& f, const Component& c);
    // Whether the field holds nothing, for the references that level data must give; null for
    // values that are never empty.
    bool (*isEmpty)(const FieldInfo& f, const Component& c);
};

const LevelCodec& levelCodec(FieldType type);

// The codecs, by the file that defines them.
std::span<const LevelCodec> valueCodecs();      // ValueCodecs.cpp: numbers, texts, vectors, colours, enums
std::span<const LevelCodec> referenceCodecs();  // ReferenceCodecs.cpp: objects, components, templates, assets
const LevelCodec& pressActionsCodec();          // PressActionsCodec.cpp
const LevelCodec& animatorControllerCodec();    // AnimatorControllerCodec.cpp

// What the codecs share.
namespace codec {

template <class T>
T& at(const FieldInfo& f, Component& c) {
    return *static_cast<T*>(f.address(c));
}
template <class T>
const T& at(const FieldInfo& f, const Component& c) {
    return *static_cast<const T*>(f.at(c));
}

// ", got 2.5": small values as written, others by what they are.
std::string got(const JsonValue& v);
// " from MIN to MAX".
std::string range(double min, double max);
// The object at the path `v` gives; "" when found, otherwise the problem.
std::string objectAt(const JsonValue& v, ValueScope& scope, Object*& out);
// A component as {"object": path, "kind": kind}; null for none.
nlohmann::json componentJson(const std::shared_ptr<Component>& c);

}  // namespace codec

}  // namespace dustup
