// Level codecs of the values that name nothing: truth values, numbers, texts, vectors, colours
// and enumerations.
#include <array>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/data/LevelCodec.h"

namespace dustup {

namespace {

using codec::at;
using codec::got;

// Like every writer here, returns an empty text on success, and otherwise the complaint, leaving
// the field as it was.
std::string writeBool(const FieldInfo& f, Component& c, const JsonValue& v, ValueScope&) {
    if (!v.isBool()) return "expected true or false" + got(v);
    at<bool>(f, c) = v.boolean;
    return {};
}

std::string writeInt(const FieldInfo& f, Component& c, const JsonValue& v, ValueScope&) {
    // A double holds every 32-bit int exactly, so the bounds compare without rounding.
    double lo = f.ranged ? f.min : std::numeric_limits<int>::min();
    double hi = f.ranged ? f.max : std::numeric_limits<int>::max();
    if (!v.isNumber() || !v.integral) return "expected a whole number" + got(v);
    // Must come before the cast, since converting a double outside int's range is undefined;
    // written as a negated "within", it would refuse NaN too.
    if (!(v.number >= lo && v.number <= hi)) return "expected a whole number" + codec::range(lo, hi) + got(v);
    at<int>(f, c) = static_cast<int>(v.number);
    return {};
}

std::string writeFloat(const FieldInfo& f, Component& c, const JsonValue& v, ValueScope&) {
    // Tested as a double, before narrowing to float; a field without its own range still gets the
    // general level limit.
    std::string e = f.ranged ? numberWithin(v, f.min, f.max) : numberWithin(v, -kLevelNumberLimit, kLevelNumberLimit);
    if (!e.empty()) return e;
    at<float>(f, c) = static_cast<float>(v.number);
    return {};
}

std::string writeString(const FieldInfo& f, Component& c, const JsonValue& v, ValueScope&) {
    if (!v.isString()) return "expected a text" + got(v);
    at<std::string>(f, c) = v.text;
    return {};
}

std::string writeVec3(const FieldInfo& f, Component& c, const JsonValue& v, ValueScope&) {
    // A value of two numbers leaves z at this 0: [3, 4] becomes (3, 4, 0).
    float p[3] = {0, 0, 0};
    double lo = f.ranged ? f.min : -kLevelNumberLimit, hi = f.ranged ? f.max : kLevelNumberLimit;
    if (std::string e = numbersWithin(v, 2, 3, lo, hi, "[x, y] or [x, y, z]", p); !e.empty()) return e;
    at<Vec3>(f, c) = {p[0], p[1], p[2]};
    return {};
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Takes "#rrggbb" or "#rrggbbaa" in either case and writes `out` only when every digit is good.
// "#ff8000" gives 1, 128/255 (about 0.502), 0 and alpha 1.
bool hexColor(const std::string& s, Color& out) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    float parts[4] = {1, 1, 1, 1};
    // The lengths let through leave an even number of digits after the '#', so s[i + 1] stays
    // inside the text.
    for (std::size_t i = 1, p = 0; i < s.size(); i += 2, ++p) {
        int hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
        if (hi < 0 || lo < 0) return false;
        parts[p] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {parts[0], parts[1], parts[2], parts[3]};
    return true;
}

std::string writeColor(const FieldInfo& f, Component& c, const JsonValue& v, ValueScope&) {
    Color hex;
    if (v.isString() && hexColor(v.text, hex)) {
        at<Color>(f, c) = hex;
        return {};
    }
    // A text that is no good hex colour also ends up here, so one message covers each wrong form.
    if (!v.isArray()) return "expected [r, g, b], [r, g, b, a] or \"#rrggbb\"" + got(v);
    // Alpha starts at 1, so three numbers make an opaque colour.
    float p[4] = {1, 1, 1, 1};
    if (std::string e = numbersWithin(v, 3, 4, 0, 1, "[r, g, b] or [r, g, b, a]", p); !e.empty()) return e;
    at<Color>(f, c) = {p[0], p[1], p[2], p[3]};
    return {};
}

// Stores the position of the matching name, so the order of enumNames must match the enumeration's
// values. The names passed over are collected on the way, and a miss can list them all.
std::string writeEnum(const FieldInfo& f, Component& c, const JsonValue& v, ValueScope&) {
    std::string names;
    for (std::size_t i = 0; i < f.enumNames.size(); ++i) {
        if (v.isString() && v.text == f.enumNames[i]) {
            at<int>(f, c) = static_cast<int>(i);
            return {};
        }
        names += (i ? ", " : "") + f.enumNames[i];
    }
    return "expected one of " + names + (v.isString() ? ", got '" + v.text + "'" : got(v));
}

// For field types that the JSON library converts by itself.
template <class T>
nlohmann::json readAsIs(const FieldInfo& f, const Component& c) {
    return at<T>(f, c);
}

// Three numbers in braces become a JSON array; z is written even when the level gave only x and y.
nlohmann::json readVec3(const FieldInfo& f, const Component& c) {
    const Vec3& v = at<Vec3>(f, c);
    return {v.x, v.y, v.z};
}

// Always four numbers from 0 to 1 for a colour set by a level: one given as "#ff8000" is read back
// as an array, not as text.
nlohmann::json readColor(const FieldInfo& f, const Component& c) {
    const Color& v = at<Color>(f, c);
    return {v.r, v.g, v.b, v.a};
}

// By its name; a value without one as its number.
nlohmann::json readEnum(const FieldInfo& f, const Component& c) {
    int i = at<int>(f, c);
    // The sign is tested before the cast to an unsigned index, where -1 would become a huge
    // number.
    if (i >= 0 && i < static_cast<int>(f.enumNames.size())) return f.enumNames[static_cast<std::size_t>(i)];
    return i;
}

// Pairs each field type with its writer and reader. Both must use the same stored C++ type; an
// enumeration is stored as an int on both sides.
constexpr std::array kCodecs{
    LevelCodec{FieldType::Bool, writeBool, readAsIs<bool>, nullptr},
    LevelCodec{FieldType::Int, writeInt, readAsIs<int>, nullptr},
    LevelCodec{FieldType::Float, writeFloat, readAsIs<float>, nullptr},
    LevelCodec{FieldType::String, writeString, readAsIs<std::string>, nullptr},
    LevelCodec{FieldType::Vec3, writeVec3, readVec3, nullptr},
    LevelCodec{FieldType::Color, writeColor, readColor, nullptr},
    LevelCodec{FieldType::Enum, writeEnum, readEnum, nullptr},
};

}  // namespace

// The span views a table with static storage, so it stays valid after the return.
std::span<const LevelCodec> valueCodecs() { return kCodecs; }

}  // namespace dustup
