#pragma once
// The registry of component kinds: each kind's name, its public fields (by their exact names)
// and its public operations without arguments. Level data, copies of templates, the tools and
// button presses all go through it; no component parses level data itself.
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/base/Assets.h"
#include "platform/base/BlockPool.h"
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
    Bool, Int, Float, String, Vec3, Color, Enum,
    ObjectRef, ComponentRef, ObjectList, ComponentList,
    Template, Sprite, AudioClip, Font,
    // Values of types defined above core; they copy and clear themselves (FieldInfo).
    PressActions,        // a button's press actions (ui/Widget.h)
    AnimatorController,  // an animator's states and transitions (media/Animator.h)
    TemplateList,
};

// Values that name nothing of a scene: a copy takes them as they are.
constexpr bool isPlain(FieldType t) {
    switch (t) {
        case FieldType::Bool:
        case FieldType::Int:
        case FieldType::Float:
        case FieldType::String:
        case FieldType::Vec3:
        case FieldType::Color:
        case FieldType::Enum:
        case FieldType::Template:
        case FieldType::TemplateList:
        case FieldType::Sprite:
        case FieldType::AudioClip:
        case FieldType::Font: return true;
        default: return false;
    }
}

struct FieldInfo {
    std::string name;
    FieldType type{};
    std::string targetKind;              // component references: the kind named
    std::vector<std::string> enumNames;  // enumerations: the names of values 0, 1, ...
    std::function<void*(Component&)> address;
    // Plain values (numbers, strings, colours, assets, templates): copies the field from one
    // component of the kind to another in one call. Empty for references and for the types
    // above core, which a copy takes through `address`.
    std::function<void(const Component& from, Component& to)> copyPlain;
    // Component references and lists, type-erased. `set` refuses a component of another kind.
    std::function<bool(void* field, std::shared_ptr<Component>)> setComponent;
    std::function<std::shared_ptr<Component>(const void* field)> getComponent;
    std::function<bool(void* field, std::shared_ptr<Component>)> appendComponent;
    std::function<std::size_t(const void* field)> listSize;
    std::function<std::shared_ptr<Component>(const void* field, std::size_t i)> listAt;
    std::function<void(void* field)> listClear;
    // Component references and lists: whether a component is of the kind named.
    std::function<bool(const Component&)> accepts;
    // Values of types defined above core: how a copy takes the value (references into the
    // copied trees pointed at the copies), and how the references inside it are emptied.
    std::function<void(const void* from, void* to, const CopyMap& map)> copyValue;
    std::function<void(void* field)> clearValue;
    // A reference that level data must give: loading fails when it is missing.
    bool required = false;
    // Numbers (ints, floats, each coordinate of a vector) that level data may give for this
    // field, when narrower than its type's own range (docs/limits.md).
    bool ranged = false;
    double min = 0, max = 0;

    const void* at(const Component& c) const { return address(const_cast<Component&>(c)); }
};

class Kind {
public:
    std::string name;
    int index = 0;  // the order of registration: 0, 1, ...
    std::vector<FieldInfo> fields;
    // The fields that hold references (those clearReferences empties), by their place in
    // `fields`, so that emptying a destroyed component passes over its plain values.
    std::vector<std::size_t> referenceFields;
    std::vector<std::pair<std::string, std::function<void(Component&)>>> operations;
    std::function<std::shared_ptr<Component>()> make;
    std::function<bool(const Component&)> isKindOf;
    // The kind's class-wide `instance` slot, for tools that observe it; empty when it has none.
    std::function<std::shared_ptr<Component>()> instance;

    void addField(FieldInfo f);
    const FieldInfo* field(std::string_view n) const;
    const std::function<void(Component&)>* operation(std::string_view n) const;

    static const Kind* find(std::string_view name);
    static const std::vector<const Kind*>& all();
    template <class T>
    static const Kind* of() {
        return slot<T>();
    }
    template <class T>
    static const Kind*& slot() {
        static const Kind* k = nullptr;
        return k;
    }
    static Kind& add(std::string name);
};

template <class F>
struct FieldTraits;

// Describes a kind's fields and operations; used once per kind, next to its class.
template <class C>
class KindBuilder {
public:
    explicit KindBuilder(Kind& k) : kind_(k) {}

    template <class F, class B>
    KindBuilder& field(const char* name, F B::*member);
    template <class E, class B>
    KindBuilder& enumField(const char* name, E B::*member, std::initializer_list<const char*> names);
    template <class B>
    KindBuilder& operation(const char* name, void (B::*op)()) {
        kind_.operations.emplace_back(name, [op](Component& c) { (static_cast<C&>(c).*op)(); });
        return *this;
    }
    // Marks the field described last as one that level data must give.
    KindBuilder& required() {
        if (kind_.fields.empty()) fatal("kind " + kind_.name + ": required() before any field");
        kind_.fields.back().required = true;
        return *this;
    }
    // Narrows the numbers level data may give the field described last to [min, max].
    KindBuilder& range(double min, double max) {
        if (kind_.fields.empty()) fatal("kind " + kind_.name + ": range() before any field");
        FieldInfo& f = kind_.fields.back();
        f.ranged = true;
        f.min = min;
        f.max = max;
        return *this;
    }
    // `slot` is the kind's InstanceSlot (or any slot with `shared()`), read in the current world.
    template <class Slot>
    KindBuilder& instanceSlot(const Slot* slot) {
        kind_.instance = [slot]() -> std::shared_ptr<Component> { return slot->shared(); };
        return *this;
    }

private:
    template <class F, class B>
    static auto copyOf(F B::*member) {
        return [member](const Component& from, Component& to) {
            static_cast<C&>(to).*member = static_cast<const C&>(from).*member;
        };
    }

    Kind& kind_;
};

template <class T>
struct RefTraits {
    static void fill(FieldInfo& f) {
        f.type = FieldType::ComponentRef;
        f.targetKind = std::string(typeName<T>());
        f.accepts = [](const Component& c) { return isA<T>(c); };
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
struct ListTraits {
    static void fill(FieldInfo& f) {
        f.type = FieldType::ComponentList;
        f.targetKind = std::string(typeName<T>());
        f.accepts = [](const Component& c) { return isA<T>(c); };
        f.appendComponent = [](void* field, std::shared_ptr<Component> c) {
            auto p = asA<T>(c);
            if (c && !p) return false;
            static_cast<std::vector<Ref<T>>*>(field)->emplace_back(std::move(p));
            return true;
        };
        f.listSize = [](const void* field) { return static_cast<const std::vector<Ref<T>>*>(field)->size(); };
        f.listAt = [](const void* field, std::size_t i) -> std::shared_ptr<Component> {
            return (*static_cast<const std::vector<Ref<T>>*>(field))[i].shared();
        };
        f.listClear = [](void* field) { static_cast<std::vector<Ref<T>>*>(field)->clear(); };
    }
};

template <> struct FieldTraits<bool> { static void fill(FieldInfo& f) { f.type = FieldType::Bool; } };
template <> struct FieldTraits<int> { static void fill(FieldInfo& f) { f.type = FieldType::Int; } };
template <> struct FieldTraits<float> { static void fill(FieldInfo& f) { f.type = FieldType::Float; } };
template <> struct FieldTraits<std::string> { static void fill(FieldInfo& f) { f.type = FieldType::String; } };
template <> struct FieldTraits<Vec3> { static void fill(FieldInfo& f) { f.type = FieldType::Vec3; } };
template <> struct FieldTraits<Color> { static void fill(FieldInfo& f) { f.type = FieldType::Color; } };
template <> struct FieldTraits<Ref<Object>> { static void fill(FieldInfo& f) { f.type = FieldType::ObjectRef; } };
template <> struct FieldTraits<std::vector<Ref<Object>>> { static void fill(FieldInfo& f) { f.type = FieldType::ObjectList; } };
template <> struct FieldTraits<TemplateRef> { static void fill(FieldInfo& f) { f.type = FieldType::Template; } };
template <> struct FieldTraits<std::vector<TemplateRef>> { static void fill(FieldInfo& f) { f.type = FieldType::TemplateList; } };
template <> struct FieldTraits<SpriteRef> { static void fill(FieldInfo& f) { f.type = FieldType::Sprite; } };
template <> struct FieldTraits<AudioClipRef> { static void fill(FieldInfo& f) { f.type = FieldType::AudioClip; } };
template <> struct FieldTraits<FontRef> { static void fill(FieldInfo& f) { f.type = FieldType::Font; } };
template <class T> struct FieldTraits<Ref<T>> : RefTraits<T> {};
template <class T> struct FieldTraits<std::vector<Ref<T>>> : ListTraits<T> {};

template <class C>
template <class F, class B>
KindBuilder<C>& KindBuilder<C>::field(const char* name, F B::*member) {
    static_assert(std::is_base_of_v<B, C>);
    FieldInfo f;
    f.name = name;
    f.address = [member](Component& c) -> void* { return &(static_cast<C&>(c).*member); };
    FieldTraits<F>::fill(f);
    if (isPlain(f.type)) f.copyPlain = copyOf(member);
    kind_.addField(std::move(f));
    return *this;
}

template <class C>
template <class E, class B>
KindBuilder<C>& KindBuilder<C>::enumField(const char* name, E B::*member,
                                          std::initializer_list<const char*> names) {
    static_assert(std::is_enum_v<E> && sizeof(E) == sizeof(int));
    FieldInfo f;
    f.name = name;
    f.type = FieldType::Enum;
    f.address = [member](Component& c) -> void* { return &(static_cast<C&>(c).*member); };
    f.copyPlain = copyOf(member);
    for (const char* n : names) f.enumNames.emplace_back(n);
    kind_.addField(std::move(f));
    return *this;
}

template <class C>
bool registerKind(const char* name, void (*describe)(KindBuilder<C>&)) {
    Kind& k = Kind::add(name);
    k.make = [] { return std::static_pointer_cast<Component>(makePooled<C>()); };
    k.isKindOf = [](const Component& c) { return dynamic_cast<const C*>(&c) != nullptr; };
    KindBuilder<C> builder(k);
    describe(builder);
    Kind::slot<C>() = &k;
    return true;
}

// Registers a component kind next to its class:
//   DUSTUP_KIND(PlayerMove) { kind.field("moveSpeed", &PlayerMove::moveSpeed); }
#define DUSTUP_KIND(Class)                                                                \
    static void describe##Class(::dustup::KindBuilder<Class>& kind);                     \
    [[maybe_unused]] static const bool registered##Class =                               \
        ::dustup::registerKind<Class>(#Class, &describe##Class);                         \
    static void describe##Class([[maybe_unused]] ::dustup::KindBuilder<Class>& kind)

}  // namespace dustup
