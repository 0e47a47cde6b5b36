#pragma once
// The fields of component kinds: the types of value a field may hold, a field's description and
// one codec for each type of value, saying what a copy of an object tree and the end-of-frame
// sweep do with it. A codec is a specialisation of `FieldCodec`:
//
//   static constexpr FieldType type;                           the field's type
//   static void copy(const T& from, T& to, const CopyMap& map);  references into the copied
//                                                              trees pointed at the copies
//   static void clear(T& value);     only for values that may hold references: empties them
//   static void fill(FieldInfo& f);  optional: what the type adds to the field's description
//
// A type defined above core brings its codec next to it (button press actions in ui/Widget.h,
// animator controllers in media/Animator.h). How level data writes a value and how the tools
// read it are data's, one level codec per `FieldType` (data/LevelCodec.h).
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Assets.h"
#include "platform/base/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"

namespace dustup {

class Component;
class Object;
struct CopyMap;

// Whether a component is a T, and the component as a T or null (core/Object.h).
template <class T>
bool isA(const Component& c);
template <class T>
std::shared_ptr<T> asA(const std::shared_ptr<Component>& c);

enum class FieldType {
    Bool,
    Int,
    Float,
    String,
    Vec3,
    Color,
    Enum,
    ObjectRef,
    ComponentRef,
    ObjectList,
    ComponentList,
    Template,
    Sprite,
    AudioClip,
    Font,
    PressActions,        // a button's press actions (ui/Widget.h)
    AnimatorController,  // an animator's states and transitions (media/Animator.h)
    TemplateList,
    Count  // the number of types, not a type
};

struct FieldInfo {
    std::string name;
    FieldType type{};
    std::string targetKind;              // component references: the kind named
    std::vector<std::string> enumNames;  // enumerations: the names of values 0, 1, ...
    std::function<void*(Component&)> address;
    // The codec's copy and clear for this field, each in one call: `copy` takes the value from
    // one component of the kind into another; `clear` empties its references, and is empty for
    // values that hold none.
    std::function<void(const Component& from, Component& to, const CopyMap& map)> copy;
    std::function<void(Component& c)> clear;
    // Component references and lists, type-erased. `set` refuses a component of another kind.
    std::function<bool(void* field, std::shared_ptr<Component>)> setComponent;
    std::function<std::shared_ptr<Component>(const void* field)> getComponent;
    std::function<bool(void* field, std::shared_ptr<Component>)> appendComponent;
    std::function<std::size_t(const void* field)> listSize;
    std::function<std::shared_ptr<Component>(const void* field, std::size_t i)> listAt;
    std::function<void(void* field)> listClear;
    // Component references and lists: whether a component is of the kind named.
    std::function<bool(const Component&)> accepts;
    // A reference that level data must give: loading fails when it is missing.
    bool required = false;
    // Numbers (ints, floats, each coordinate of a vector) that level data may give for this
    // field, when narrower than its type's own range (docs/limits.md).
    bool ranged = false;
    double min = 0, max = 0;

    const void* at(const Component& c) const { return address(const_cast<Component&>(c)); }
};

template <class T>
struct FieldCodec;

// The copy of `c` when it lies in the trees being copied; `c` itself otherwise (CopyMap::mapped).
std::shared_ptr<Component> copiedComponent(const CopyMap& map, const std::shared_ptr<Component>& c);

// Values that name nothing of a scene: a copy takes them as they are.
template <class T, FieldType Type>
struct PlainCodec {
    static constexpr FieldType type = Type;
    static void copy(const T& from, T& to, const CopyMap&) { to = from; }
};

template <>
struct FieldCodec<bool> : PlainCodec<bool, FieldType::Bool> {};
template <>
struct FieldCodec<int> : PlainCodec<int, FieldType::Int> {};
template <>
struct FieldCodec<float> : PlainCodec<float, FieldType::Float> {};
template <>
struct FieldCodec<std::string> : PlainCodec<std::string, FieldType::String> {};
template <>
struct FieldCodec<Vec3> : PlainCodec<Vec3, FieldType::Vec3> {};
template <>
struct FieldCodec<Color> : PlainCodec<Color, FieldType::Color> {};
template <>
struct FieldCodec<SpriteRef> : PlainCodec<SpriteRef, FieldType::Sprite> {};
template <>
struct FieldCodec<AudioClipRef> : PlainCodec<AudioClipRef, FieldType::AudioClip> {};
template <>
struct FieldCodec<FontRef> : PlainCodec<FontRef, FieldType::Font> {};
// An enumeration stored as an int; its names are given with the field (KindBuilder::enumField).
template <class E>
struct EnumCodec : PlainCodec<E, FieldType::Enum> {};

// Templates: a copy shares them; the sweep lets them go, since a template's objects may name
// the component that holds it.
template <>
struct FieldCodec<TemplateRef> : PlainCodec<TemplateRef, FieldType::Template> {
    static void clear(TemplateRef& value) { value.reset(); }
};
template <>
struct FieldCodec<std::vector<TemplateRef>> : PlainCodec<std::vector<TemplateRef>, FieldType::TemplateList> {
    static void clear(std::vector<TemplateRef>& value) { value.clear(); }
};

template <>
struct FieldCodec<Ref<Object>> {
    static constexpr FieldType type = FieldType::ObjectRef;
    static void copy(const Ref<Object>& from, Ref<Object>& to, const CopyMap& map);
    static void clear(Ref<Object>& value) { value = nullptr; }
};
template <>
struct FieldCodec<std::vector<Ref<Object>>> {
    static constexpr FieldType type = FieldType::ObjectList;
    static void copy(const std::vector<Ref<Object>>& from, std::vector<Ref<Object>>& to, const CopyMap& map);
    static void clear(std::vector<Ref<Object>>& value) { value.clear(); }
};

// Component references and lists: the kind they name, and whether a component is one.
template <class T>
void fillTarget(FieldInfo& f) {
    f.targetKind = std::string(typeName<T>());
    f.accepts = [](const Component& c) { return isA<T>(c); };
}

template <class T>
struct FieldCodec<Ref<T>> {
    static constexpr FieldType type = FieldType::ComponentRef;
    static void copy(const Ref<T>& from, Ref<T>& to, const CopyMap& map) {
        to = Ref<T>(asA<T>(copiedComponent(map, from.shared())));
    }
    static void clear(Ref<T>& value) { value = nullptr; }
    static void fill(FieldInfo& f) {
        fillTarget<T>(f);
        f.setComponent = [](void* field, std::shared_ptr<Component> c) {
            auto p = asA<T>(c);
            if (c && !p) return false;
            *static_cast<Ref<T>*>(field) = Ref<T>(std::move(p));
            return true;
        };
        f.getComponent = [](const void* field) -> std::shared_ptr<Component> {
            return static_cast<const Ref<T>*>(field)->shared();
        };
    }
};

template <class T>
struct FieldCodec<std::vector<Ref<T>>> {
    using List = std::vector<Ref<T>>;
    static constexpr FieldType type = FieldType::ComponentList;
    static void copy(const List& from, List& to, const CopyMap& map) {
        to.clear();
        to.reserve(from.size());
        for (const Ref<T>& c : from) to.emplace_back(asA<T>(copiedComponent(map, c.shared())));
    }
    static void clear(List& value) { value.clear(); }
    static void fill(FieldInfo& f) {
        fillTarget<T>(f);
        f.appendComponent = [](void* field, std::shared_ptr<Component> c) {
            auto p = asA<T>(c);
            if (c && !p) return false;
            static_cast<List*>(field)->emplace_back(std::move(p));
            return true;
        };
        f.listSize = [](const void* field) { return static_cast<const List*>(field)->size(); };
        f.listAt = [](const void* field, std::size_t i) -> std::shared_ptr<Component> {
            return (*static_cast<const List*>(field))[i].shared();
        };
        f.listClear = [](void* field) { static_cast<List*>(field)->clear(); };
    }
};

}  // namespace dustup
