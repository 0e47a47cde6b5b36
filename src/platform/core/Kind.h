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

#include "platform/base/BlockPool.h"
#include "platform/core/Field.h"
#include "platform/core/Ref.h"

namespace dustup {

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
    // The field `member` named `name`, its value's type, copy and clear those of `Codec`.
    template <class Codec, class F, class B>
    static FieldInfo describe(const char* name, F B::*member);

    Kind& kind_;
};

template <class C>
template <class Codec, class F, class B>
FieldInfo KindBuilder<C>::describe(const char* name, F B::*member) {
    static_assert(std::is_base_of_v<B, C>);
    FieldInfo f;
    f.name = name;
    f.type = Codec::type;
    f.address = [member](Component& c) -> void* { return &(static_cast<C&>(c).*member); };
    f.copy = [member](const Component& from, Component& to, const CopyMap& map) {
        Codec::copy(static_cast<const C&>(from).*member, static_cast<C&>(to).*member, map);
    };
    if constexpr (requires(F & value) { Codec::clear(value); })
        f.clear = [member](Component& c) { Codec::clear(static_cast<C&>(c).*member); };
    if constexpr (requires(FieldInfo & info) { Codec::fill(info); }) Codec::fill(f);
    return f;
}

template <class C>
template <class F, class B>
KindBuilder<C>& KindBuilder<C>::field(const char* name, F B::*member) {
    kind_.addField(describe<FieldCodec<F>>(name, member));
    return *this;
}

template <class C>
template <class E, class B>
KindBuilder<C>& KindBuilder<C>::enumField(const char* name, E B::*member, std::initializer_list<const char*> names) {
    static_assert(std::is_enum_v<E> && sizeof(E) == sizeof(int));
    FieldInfo f = describe<EnumCodec<E>>(name, member);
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
#define DUSTUP_KIND(Class)                                                                                          \
    static void describe##Class(::dustup::KindBuilder<Class>& kind);                                                \
    [[maybe_unused]] static const bool registered##Class = ::dustup::registerKind<Class>(#Class, &describe##Class); \
    static void describe##Class([[maybe_unused]] ::dustup::KindBuilder<Class>& kind)

}  // namespace dustup

// The casts the field codecs instantiate, defined once Kind is complete.
#include "platform/core/KindCast.h"
