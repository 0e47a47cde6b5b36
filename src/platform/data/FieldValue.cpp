/*
 * Moves field values between level JSON and components by finding the codec for the field's type
 * and handing it the work. Writing, reading and the emptiness test all go through levelCodec,
 * whose table is built on first use. The number, range and path checks return an empty string for
 * success and otherwise a message, which callers such as the level loader put after the place of
 * the problem.
 */
#include "platform/data/FieldValue.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/core/Object.h"
#include "platform/data/LevelCodec.h"

namespace dustup {

std::string numberText(double x) {
    char buf[32];
    // The 1e15 bound keeps the cast to long long in range: 2.0 prints as 2, while 1e20 takes the
    // other branch and prints as 1e+20.
    if (x == std::floor(x) && std::fabs(x) < 1e15)
        std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(x));
    else
        std::snprintf(buf, sizeof buf, "%.9g", x);
    return buf;
}

namespace codec {

std::string got(const JsonValue& v) {
    if (v.isNumber()) return ", got " + numberText(v.number);
    // Longer strings fall back to describe(), which keeps messages short.
    if (v.isString() && v.text.size() <= 40) return ", got \"" + v.text + "\"";
    return std::string(", got ") + v.describe();
}

std::string range(double min, double max) { return " from " + numberText(min) + " to " + numberText(max); }

std::string objectAt(const JsonValue& v, ValueScope& scope, Object*& out) {
    if (!v.isString()) return "expected an object path" + got(v);
    // `out` becomes null when the path names nothing, and is left untouched when `v` is no string.
    out = scope.object(v.text);
    if (!out) return "no object '" + v.text + "' in " + scope.where() + scope.objectHint(v.text);
    return {};
}

nlohmann::json componentJson(const std::shared_ptr<Component>& c) {
    if (!c) return nullptr;
    return {{"object", c->object().path()}, {"kind", c->kind() ? c->kind()->name : "?"}};
}

}  // namespace codec

std::string numbersWithin(const JsonValue& v, std::size_t minCount, std::size_t maxCount, double min, double max,
                          const char* shape, float* out) {
    using codec::got;
    if (!v.isArray() || v.items.size() < minCount || v.items.size() > maxCount)
        return std::string("expected ") + shape + got(v);
    // The whole list is checked before the first number is stored, so a refused list leaves `out`
    // as it was. A shorter list leaves the tail alone, which applyCommon in LevelData.cpp relies
    // on for its default z.
    for (const JsonValue& x : v.items) {
        if (!x.isNumber()) return std::string("expected ") + shape + got(x);
        if (!(x.number >= min && x.number <= max))
            return std::string("expected ") + shape + " with each number" + codec::range(min, max) + got(x);
    }
    for (std::size_t i = 0; i < v.items.size(); ++i) out[i] = static_cast<float>(v.items[i].number);
    return {};
}

std::string numberWithin(const JsonValue& v, double min, double max) {
    if (!v.isNumber()) return "expected a number" + codec::got(v);
    if (!(v.number >= min && v.number <= max)) return "expected a number" + codec::range(min, max) + codec::got(v);
    return {};
}

Component* componentOfKind(const Object& object, std::string_view kind) {
    const Kind* k = Kind::find(kind);
    // The first match in component order wins, so a derived kind placed earlier is returned before
    // an exact one.
    for (const auto& c : object.components())
        if ((c->kind() && c->kind()->name == kind) || (k && k->isKindOf(*c))) return c.get();
    return nullptr;
}

const LevelCodec& levelCodec(FieldType type) {
    constexpr auto kTypes = static_cast<std::size_t>(FieldType::Count);
    static const std::array<const LevelCodec*, kTypes> byType = [] {
        std::array<const LevelCodec*, kTypes> table{};
        // Codecs are stored by address, so they must live as long as this table is used.
        auto place = [&table](const LevelCodec& c) { table[static_cast<std::size_t>(c.type)] = &c; };
        for (const LevelCodec& c : valueCodecs()) place(c);
        for (const LevelCodec& c : referenceCodecs()) place(c);
        place(pressActionsCodec());
        place(animatorControllerCodec());
        for (std::size_t i = 0; i < kTypes; ++i)
            if (!table[i]) fatal("field type " + std::to_string(i) + " has no level codec");
        return table;
    }();
    return *byType[static_cast<std::size_t>(type)];
}

std::string writeField(const FieldInfo& f, Component& c, const JsonValue& v, ValueScope& scope) {
    return levelCodec(f.type).write(f, c, v, scope);
}

nlohmann::json readField(const FieldInfo& f, const Component& c) { return levelCodec(f.type).read(f, c); }

bool fieldIsEmpty(const FieldInfo& f, const Component& c) {
    const LevelCodec& codec = levelCodec(f.type);
    return codec.isEmpty && codec.isEmpty(f, c);
}

}  // namespace dustup
