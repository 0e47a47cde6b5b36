/*
 * Parses a .po text line by line into a map from English text to translation, which find then
 * searches. Keyword lines fill one pending Entry, and a line of only a quoted string extends the
 * field read last. A blank line, or a comment, msgctxt or msgid after an entry's msgid, closes
 * that entry, which is stored only when usable. The map is moved in at the end, so a failed read
 * leaves the earlier entries as they were.
 */
#include "platform/base/Catalogue.h"

#include <vector>

namespace dustup {

namespace {

// One quoted string of a .po line ("text with \"escapes\"\n") into `out`; false when the line
// holds no well-formed string.
bool unquote(std::string_view line, std::string& out) {
    std::size_t open = line.find('"');
    // The shortest string is two quotes, which succeeds and adds nothing.
    if (open == std::string_view::npos || line.size() < open + 2 || line.back() != '"') return false;
    for (std::size_t i = open + 1; i + 1 < line.size(); ++i) {
        char c = line[i];
        if (c == '"') return false;
        if (c != '\\') {
            out += c;
            continue;
        }
        // A backslash just before the last quote escapes it, which leaves the string without an
        // end, so the line is refused.
        if (++i + 1 >= line.size()) return false;
        switch (line[i]) {
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case '"':
                out += '"';
                break;
            case '\\':
                out += '\\';
                break;
            default:
                return false;
        }
    }
    return true;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

struct Entry {
    std::string id, text, context;
    bool fuzzy = false, hasId = false, hasText = false;
};

}  // namespace

bool Catalogue::read(std::string_view text, std::string& error) {
    std::unordered_map<std::string, std::string, Hash, std::equal_to<>> read;
    Entry entry;
    std::string* continued = nullptr;  // the string a line of only a quoted string adds to
    auto finish = [&] {
        // The header entry has an empty msgid and is dropped here. Entries with a context are
        // dropped too, since find is given only the English text. Of two usable entries with the
        // same msgid the later one wins.
        if (entry.hasId && entry.hasText && !entry.id.empty() && !entry.text.empty() && !entry.fuzzy &&
            entry.context.empty())
            read[entry.id] = entry.text;
        entry = {};
        continued = nullptr;
    };
    int number = 0;
    for (std::size_t start = 0; start <= text.size(); ++number) {
        std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = trimmed(text.substr(start, end - start));
        start = end + 1;
        auto fail = [&](const char* what) {
            error = "line " + std::to_string(number + 1) + ": " + what;
            return false;
        };
        if (line.empty()) {
            finish();
        } else if (line.starts_with("#,")) {
            // Flags stand before their msgid, so a pending entry that already has one is closed
            // first; otherwise its neighbour's fuzzy mark would drop it.
            if (entry.hasId) finish();
            entry.fuzzy = entry.fuzzy || line.find("fuzzy") != std::string_view::npos;
        } else if (line.front() == '#') {
            if (entry.hasId) finish();
        } else if (line.starts_with("msgctxt ")) {
            if (entry.hasId) finish();
            if (!unquote(line, entry.context)) return fail("msgctxt without a string");
            continued = &entry.context;
        } else if (line.starts_with("msgid ")) {
            if (entry.hasId) finish();
            if (!unquote(line, entry.id)) return fail("msgid without a string");
            entry.hasId = true;
            continued = &entry.id;
        } else if (line.starts_with("msgstr ")) {
            if (!entry.hasId || entry.hasText) return fail("msgstr without its msgid");
            if (!unquote(line, entry.text)) return fail("msgstr without a string");
            entry.hasText = true;
            continued = &entry.text;
        } else if (line.front() == '"') {
            if (!continued || !unquote(line, *continued)) return fail("a string that continues nothing");
        } else if (line.starts_with("msgid_plural") || line.starts_with("msgstr[")) {
            return fail("plural forms are not used by the game");
        } else {
            return fail("not a line of a .po file");
        }
    }
    finish();
    entries_ = std::move(read);
    return true;
}

// The map's transparent hash and equality let it search by view without building a string. The
// pointer holds until a later successful read replaces the entries.
const std::string* Catalogue::find(std::string_view english) const {
    auto at = entries_.find(english);
    return at == entries_.end() ? nullptr : &at->second;
}

}  // namespace dustup
