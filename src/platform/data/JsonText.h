#pragma once
// A small JSON reader that remembers the line of every value and key, so that problems in
// level data, settings and scenarios can be reported as file:line.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace dustup {

struct JsonMember;

struct JsonValue {
    enum class Type : unsigned char { Null, Bool, Number, String, Array, Object };

    // Small members first, so that they share one word.
    Type type = Type::Null;
    bool boolean = false;
    bool integral = false;  // a number written without fraction or exponent
    int line = 0;
    std::size_t begin = 0, end = 0;  // its bytes in the text, for a tool that rewrites it in place
    double number = 0;               // always finite
    std::string text;                // always valid UTF-8
    std::vector<JsonValue> items;
    std::vector<JsonMember> members;  // in file order

    bool isNull() const { return type == Type::Null; }
    bool isBool() const { return type == Type::Bool; }
    bool isNumber() const { return type == Type::Number; }
    bool isString() const { return type == Type::String; }
    bool isArray() const { return type == Type::Array; }
    bool isObject() const { return type == Type::Object; }

    // The member `key` of an object, or null.
    const JsonValue* get(std::string_view key) const;
    const JsonMember* member(std::string_view key) const;
    // "a number", "a string", ... for messages.
    const char* describe() const;
};

struct JsonMember {
    std::string key;
    int line = 0;
    JsonValue value;
};

struct JsonError {
    int line = 0;
    std::string message;
};

// What a document may hold (docs/limits.md): deeper nesting or more values is refused.
constexpr int kJsonMaxDepth = 64;
constexpr std::size_t kJsonMaxValues = 50000;

// Parses a whole text; on failure returns false and says where and why. Numbers must be
// finite doubles; strings must be valid UTF-8 (escapes included).
bool parseJson(std::string_view text, JsonValue& out, JsonError& error);

// Whether `text` is valid UTF-8; `bad` is the offset of the first byte that is not.
bool isValidUtf8(std::string_view text, std::size_t* bad = nullptr);

// The same value for writing out.
nlohmann::json toJson(const JsonValue& v);

}  // namespace dustup
