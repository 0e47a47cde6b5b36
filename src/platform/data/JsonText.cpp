/*
 * Reads JSON text in one pass into a tree of JsonValue nodes that keep their line and byte range,
 * and turns such a tree into an nlohmann value for writing out. parseJson resets the result and
 * runs a Reader, whose valueHere() picks a reading by the first character and recurses for lists
 * and objects. The reading methods share one position, line counter and problem text; a problem
 * makes them return false up to document(), which fills the error. A failed parse leaves a partly
 * read tree in the output, so the result counts only when parseJson returns true.
 */
#include "platform/data/JsonText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

namespace dustup {

const JsonMember* JsonValue::member(std::string_view key) const {
    for (const auto& m : members)
        if (m.key == key) return &m;
    return nullptr;
}

const JsonValue* JsonValue::get(std::string_view key) const {
    const JsonMember* m = member(key);
    return m ? &m->value : nullptr;
}

const char* JsonValue::describe() const {
    switch (type) {
        case Type::Null:
            return "null";
        case Type::Bool:
            return "true or false";
        case Type::Number:
            return "a number";
        case Type::String:
            return "a string";
        case Type::Array:
            return "a list";
        case Type::Object:
            return "an object";
    }
    return "?";
}

namespace {

// The length of the UTF-8 sequence that starts at `at`, or 0 when it is not a valid one
// (overlong forms, surrogates and code points past U+10FFFF are not).
std::size_t utf8Sequence(std::string_view s, std::size_t at) {
    // Past the end this gives 0, which is no continuation byte, so a sequence cut off by the end
    // of the text comes out as invalid without a separate length check.
    auto byte = [&](std::size_t i) { return i < s.size() ? static_cast<unsigned char>(s[i]) : 0u; };
    unsigned b0 = byte(at);
    if (b0 < 0x80) return 1;
    auto continuation = [&](std::size_t i) { return (byte(i) & 0xC0) == 0x80; };
    if (b0 >= 0xC2 && b0 <= 0xDF) return continuation(at + 1) ? 2 : 0;
    if (b0 >= 0xE0 && b0 <= 0xEF) {
        unsigned b1 = byte(at + 1);
        // After 0xE0 a second byte under 0xA0 would spell a code point under 0x800, and after 0xED
        // one above 0x9F would spell a surrogate: ED A0 80 would be U+D800.
        if ((b0 == 0xE0 && b1 < 0xA0) || (b0 == 0xED && b1 > 0x9F)) return 0;
        return continuation(at + 1) && continuation(at + 2) ? 3 : 0;
    }
    if (b0 >= 0xF0 && b0 <= 0xF4) {
        unsigned b1 = byte(at + 1);
        // The same for four bytes: after F0 a second byte under 0x90 is overlong, and after F4 one
        // above 0x8F lies past U+10FFFF.
        if ((b0 == 0xF0 && b1 < 0x90) || (b0 == 0xF4 && b1 > 0x8F)) return 0;
        return continuation(at + 1) && continuation(at + 2) && continuation(at + 3) ? 4 : 0;
    }
    return 0;
}

// Holds the state of one parse. Position, line and value count are not reset, so each document
// needs a Reader of its own.
class Reader {
public:
    // The lists by depth are sized once here, so a reference to one of them stays valid while
    // deeper values are read into the others.
    explicit Reader(std::string_view text) : s_(text), members_(kJsonMaxDepth + 1), items_(kJsonMaxDepth + 1) {}

    bool document(JsonValue& out, JsonError& error) {
        if (!value(out, 0)) return fail(error);
        skipSpace();
        if (at_ < s_.size()) {
            problem_ = "unexpected text after the end of the document";
            return fail(error);
        }
        return true;
    }

private:
    bool fail(JsonError& error) {
        // problemLine_ is set for a repeated key, which is noticed only at the closing brace,
        // maybe many lines below the key.
        error.line = problemLine_ ? problemLine_ : line_;
        error.message = "malformed JSON: " + problem_;
        return false;
    }
    bool stop(std::string message) {
        problem_ = std::move(message);
        return false;
    }

    void skipSpace() {
        while (at_ < s_.size()) {
            char c = s_[at_];
            // Lines are counted here alone. That works because a raw newline inside a string is
            // refused, so no other reader steps over one and carries on.
            if (c == '\n') ++line_;
            if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return;
            ++at_;
        }
    }

    bool value(JsonValue& v, int depth) {
        skipSpace();
        // Space is skipped before `begin` is taken, so the range covers just the value's own
        // bytes: in `[ 12 ]` the item has begin 2 and end 4, one past its last digit.
        v.begin = at_;
        bool ok = valueHere(v, depth);
        v.end = at_;
        return ok;
    }

    bool valueHere(JsonValue& v, int depth) {
        // The document itself is at depth 0, so depths 0 to 63 are accepted. The check comes
        // before the recursion, which bounds both the stack and the index into the lists by depth.
        if (depth >= kJsonMaxDepth) return stop("nested more than " + std::to_string(kJsonMaxDepth) + " levels deep");
        if (++values_ > kJsonMaxValues) return stop("more than " + std::to_string(kJsonMaxValues) + " values");
        skipSpace();
        v.line = line_;
        if (at_ >= s_.size()) return stop("unexpected end of the text");
        char c = s_[at_];
        if (c == '{') return object(v, depth);
        if (c == '[') return array(v, depth);
        if (c == '"') {
            v.type = JsonValue::Type::String;
            return string(v.text);
        }
        if (c == '-' || (c >= '0' && c <= '9')) return number(v);
        if (word("true")) {
            v.type = JsonValue::Type::Bool;
            v.boolean = true;
            return true;
        }
        if (word("false")) {
            v.type = JsonValue::Type::Bool;
            return true;
        }
        if (word("null")) return true;
        // Works for signed and unsigned char alike: a byte such as 0xC3 is negative in the one and
        // above 0x7E in the other. It is shown in hex so that the message stays printable.
        if (c < 0x20 || c > 0x7E) {
            char code[8];
            std::snprintf(code, sizeof code, "0x%02X", static_cast<unsigned char>(c));
            return stop(std::string("unexpected byte ") + code);
        }
        return stop(std::string("unexpected character '") + c + "'");
    }

    bool word(std::string_view w) {
        // Near the end of the text substr gives a shorter piece, so a cut-off word compares
        // unequal. What follows the word is not looked at: `truex` is refused by the caller, which
        // finds the x where it wants a comma, a bracket or the end.
        if (s_.substr(at_, w.size()) != w) return false;
        at_ += w.size();
        return true;
    }

    bool object(JsonValue& v, int depth) {
        v.type = JsonValue::Type::Object;
        ++at_;
        skipSpace();
        if (at_ < s_.size() && s_[at_] == '}') {
            ++at_;
            return true;
        }
        // Read into this depth's list, kept for its room, then moved into one exact block: no
        // room to spare, so that the parsed form stays near the text's size.
        std::vector<JsonMember>& read = members_[static_cast<std::size_t>(depth)];
        read.clear();
        // Each round reads a key, a colon and a value. After a comma the loop returns to the key
        // check, so a trailing comma as in `{"a":1,}` is refused for want of a key.
        for (;;) {
            skipSpace();
            if (at_ >= s_.size() || s_[at_] != '"') return stop("expected a key in quotes");
            // `m` stays valid while its value is read, because nested objects use the list of
            // their own depth.
            JsonMember& m = read.emplace_back();
            m.line = line_;
            if (!string(m.key)) return false;
            skipSpace();
            if (at_ >= s_.size() || s_[at_] != ':') return stop("expected ':' after the key '" + m.key + "'");
            ++at_;
            if (!value(m.value, depth + 1)) return false;
            skipSpace();
            if (at_ < s_.size() && s_[at_] == ',') {
                ++at_;
                continue;
            }
            if (at_ < s_.size() && s_[at_] == '}') {
                ++at_;
                v.members.assign(std::make_move_iterator(read.begin()), std::make_move_iterator(read.end()));
                read.clear();
                return uniqueKeys(v);
            }
            return stop("expected ',' or '}'");
        }
    }

    // Compared pair by pair when there are few keys; sorted when there are many, so that an
    // object of many keys costs no more than n log n.
    bool uniqueKeys(const JsonValue& v) {
        constexpr std::size_t kFewKeys = 16;
        if (v.members.size() <= kFewKeys) {
            // Of several repeats the one on the earliest line is reported, and it is a later
            // appearance of the key, not the first.
            const JsonMember* repeated = nullptr;
            for (std::size_t j = 1; j < v.members.size(); ++j)
                for (std::size_t i = 0; i < j; ++i)
                    if (v.members[i].key == v.members[j].key) {
                        if (!repeated || v.members[j].line < repeated->line) repeated = &v.members[j];
                        break;
                    }
            return !repeated || repeatedKey(*repeated);
        }
        std::vector<const JsonMember*> sorted;
        sorted.reserve(v.members.size());
        for (const auto& m : v.members) sorted.push_back(&m);
        // A stable sort keeps equal keys in file order, so of two equal neighbours the second is
        // the later one in the file, and this path reports the same line as the one for few keys.
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const JsonMember* a, const JsonMember* b) { return a->key < b->key; });
        const JsonMember* repeated = nullptr;
        for (std::size_t i = 1; i < sorted.size(); ++i)
            if (sorted[i]->key == sorted[i - 1]->key && (!repeated || sorted[i]->line < repeated->line))
                repeated = sorted[i];
        return !repeated || repeatedKey(*repeated);
    }
    bool repeatedKey(const JsonMember& m) {
        problemLine_ = m.line;
        return stop("the key '" + m.key + "' appears twice");
    }

    bool array(JsonValue& v, int depth) {
        v.type = JsonValue::Type::Array;
        ++at_;
        skipSpace();
        if (at_ < s_.size() && s_[at_] == ']') {
            ++at_;
            return true;
        }
        std::vector<JsonValue>& read = items_[static_cast<std::size_t>(depth)];
        read.clear();
        for (;;) {
            // A comma followed by `]` sends value() to the bracket, which it refuses as an
            // unexpected character, so trailing commas fail here too.
            if (!value(read.emplace_back(), depth + 1)) return false;
            skipSpace();
            if (at_ < s_.size() && s_[at_] == ',') {
                ++at_;
                continue;
            }
            if (at_ < s_.size() && s_[at_] == ']') {
                ++at_;
                v.items.assign(std::make_move_iterator(read.begin()), std::make_move_iterator(read.end()));
                read.clear();
                return true;
            }
            return stop("expected ',' or ']'");
        }
    }

    static int hexDigit(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    bool hex4(unsigned& out) {
        if (at_ + 4 > s_.size()) return stop("a \\u escape needs four hex digits");
        out = 0;
        for (int i = 0; i < 4; ++i) {
            int d = hexDigit(s_[at_++]);
            if (d < 0) return stop("a \\u escape needs four hex digits");
            // Four bits a digit: 00E9 gives 0, 0, 14 and then 14 * 16 + 9 = 233.
            out = out * 16 + static_cast<unsigned>(d);
        }
        return true;
    }

    // Expects a code point up to 0x10FFFF that is no surrogate; escape() sees to both. U+00E9
    // takes the two-byte branch: 0xC0 | 3 and 0x80 | 0x29 make C3 A9.
    static void appendUtf8(std::string& out, unsigned cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    static bool plain(char c) {
        const auto b = static_cast<unsigned char>(c);
        return b >= 0x20 && b < 0x80 && c != '"' && c != '\\';
    }

    // Starts with at_ on the opening quote and leaves it just past the closing one. Text is
    // appended, so `out` has to arrive empty.
    bool string(std::string& out) {
        ++at_;  // the opening quote
        for (;;) {
            if (at_ >= s_.size()) return stop("a string is not closed");
            char c = s_[at_++];
            if (c == '"') return true;
            if (c == '\n') return stop("a string is not closed before the end of the line");
            if (static_cast<unsigned char>(c) < 0x20) return stop("a control character inside a string");
            if (static_cast<unsigned char>(c) >= 0x80) {
                // at_ has already moved past the lead byte, hence the -1 here and the n - 1 when
                // stepping over the rest.
                std::size_t n = utf8Sequence(s_, at_ - 1);
                if (n == 0) return stop("a string that is not valid UTF-8");
                out.append(s_.substr(at_ - 1, n));
                at_ += n - 1;
                continue;
            }
            if (c != '\\') {
                // The plain run up to the next quote, escape or byte that needs a look, in one go.
                std::size_t end = at_;
                while (end < s_.size() && plain(s_[end])) ++end;
                out.append(s_.data() + at_ - 1, end - at_ + 1);
                at_ = end;
                continue;
            }
            if (!escape(out)) return false;
        }
    }

    // The escape after a backslash, appended to `out`.
    bool escape(std::string& out) {
        if (at_ >= s_.size()) return stop("a string is not closed");
        char e = s_[at_++];
        static constexpr std::string_view kShort = "\"\\/bfnrt", kMeant = "\"\\/\b\f\n\r\t";
        // The two strings run in parallel: `n` is at index 5 of kShort, and index 5 of kMeant is
        // the newline.
        if (auto i = kShort.find(e); i != std::string_view::npos) {
            out += kMeant[i];
            return true;
        }
        if (e != 'u') return stop(std::string("unknown escape '\\") + e + "'");
        unsigned cp;
        if (!hex4(cp)) return false;
        if (cp >= 0xDC00 && cp < 0xE000) return stop("a \\u escape of half a surrogate pair");
        if (cp >= 0xD800 && cp < 0xDC00) {
            unsigned low;
            // The low half must follow at once as a second escape. The message set here replaces
            // the one hex4 may have left.
            if (!word("\\u") || !hex4(low) || low < 0xDC00 || low >= 0xE000)
                return stop("a \\u escape starts a surrogate pair that is not completed");
            // Each half brings ten bits: D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        }
        appendUtf8(out, cp);
        return true;
    }

    bool number(JsonValue& v) {
        std::size_t start = at_;
        bool integral = true;
        if (s_[at_] == '-') ++at_;
        auto digits = [&] {
            std::size_t from = at_;
            while (at_ < s_.size() && s_[at_] >= '0' && s_[at_] <= '9') ++at_;
            return at_ > from;
        };
        // A leading zero stands alone: `01` ends after the 0, and the 1 is then refused by
        // whichever reader goes on from there.
        if (at_ < s_.size() && s_[at_] == '0') {
            ++at_;
        } else if (!digits()) {
            return stop("a number needs digits");
        }
        if (at_ < s_.size() && s_[at_] == '.') {
            ++at_;
            integral = false;
            if (!digits()) return stop("a number needs digits after '.'");
        }
        if (at_ < s_.size() && (s_[at_] == 'e' || s_[at_] == 'E')) {
            ++at_;
            integral = false;
            if (at_ < s_.size() && (s_[at_] == '+' || s_[at_] == '-')) ++at_;
            if (!digits()) return stop("a number needs digits in its exponent");
        }
        v.type = JsonValue::Type::Number;
        const char* first = s_.data() + start;
        const char* last = s_.data() + at_;
        auto [end, error] = std::from_chars(first, last, v.number);
        if (error == std::errc::result_out_of_range) {
            // The C library's reading, as the rare case needs: a number too small to tell from
            // zero reads as the nearest it can be, one too large as infinity, refused below.
            v.number = std::strtod(std::string(first, last).c_str(), nullptr);
        } else if (error != std::errc{} || end != last) {
            return stop("a number that cannot be read");
        }
        if (!std::isfinite(v.number)) return stop("a number beyond the range of numbers");
        v.integral = integral;
        return true;
    }

    std::string_view s_;
    std::size_t at_ = 0;
    int line_ = 1;
    int problemLine_ = 0;  // where the problem is when that is not where reading stopped
    std::size_t values_ = 0;
    std::string problem_;
    // By depth, the members and items of the object or list being read there.
    std::vector<std::vector<JsonMember>> members_;
    std::vector<std::vector<JsonValue>> items_;
};

}  // namespace

bool parseJson(std::string_view text, JsonValue& out, JsonError& error) {
    // The readers count on a fresh value: strings are appended to, and `null` and `false` leave
    // the defaults of `type` and `boolean` in place.
    out = JsonValue{};
    return Reader(text).document(out, error);
}

bool isValidUtf8(std::string_view text, std::size_t* bad) {
    for (std::size_t at = 0; at < text.size();) {
        std::size_t n = utf8Sequence(text, at);
        if (n == 0) {
            if (bad) *bad = at;
            return false;
        }
        at += n;
    }
    return true;
}

nlohmann::json toJson(const JsonValue& v) {
    switch (v.type) {
        case JsonValue::Type::Null:
            return nullptr;
        case JsonValue::Type::Bool:
            return v.boolean;
        case JsonValue::Type::Number:
            // Within this range a double holds whole numbers exactly (the limit is 2^53, about
            // 9.007e15), so 3 is written as 3 and not as 3.0. Larger ones stay doubles.
            if (v.integral && v.number >= -9.0e15 && v.number <= 9.0e15) return static_cast<long long>(v.number);
            return v.number;
        case JsonValue::Type::String:
            return v.text;
        case JsonValue::Type::Array: {
            nlohmann::json a = nlohmann::json::array();
            for (const auto& i : v.items) a.push_back(toJson(i));
            return a;
        }
        case JsonValue::Type::Object: {
            nlohmann::json o = nlohmann::json::object();
            // The parser refuses repeated keys, so no member of a parsed object overwrites
            // another. The default nlohmann object sorts its keys, so file order is not kept.
            for (const auto& m : v.members) o[m.key] = toJson(m.value);
            return o;
        }
    }
    return nullptr;
}

}  // namespace dustup
