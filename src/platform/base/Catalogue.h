#pragma once
// A catalogue of translations in gettext's .po format: each English text the player reads
// (msgid) with its text in one language (msgstr). Read by the game itself, in the window and in
// the web page alike; entries left untranslated (an empty msgstr) or marked fuzzy are not used,
// so their English shows.
#include <string>
#include <string_view>
#include <unordered_map>

namespace dustup {

// Marks an English text the player reads that the code writes (a label it puts a value after), so
// that the catalogues' template takes it (xgettext --keyword=playerText); it is that text.
constexpr const char* playerText(const char* english) { return english; }

class Catalogue {
public:
    // Takes the entries of a .po file's text; false, with the line and what is wrong, for a file
    // that is not one (what was read before the fault is dropped).
    bool read(std::string_view text, std::string& error);
    // The translation of `english`, or null when the catalogue has none.
    const std::string* find(std::string_view english) const;
    std::size_t size() const { return entries_.size(); }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::string, Hash, std::equal_to<>> entries_;
};

}  // namespace dustup
