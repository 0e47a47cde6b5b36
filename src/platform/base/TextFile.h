#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace dustup {

// No text file the game reads (level data, settings, scenarios, sprites, sounds) may be larger.
constexpr std::size_t kMaxTextFileBytes = 1 << 20;

// Reads a whole regular file of at most `maxBytes` (kMaxTextFileBytes) as bytes. False when it
// cannot be opened, is not a regular file (a device, a pipe, a folder) or is larger; `problem`
// says which. The bytes are counted as read, so a file that grows meanwhile stops at the limit.
bool readTextFile(const std::filesystem::path& file, std::string& out, std::string& problem,
                  std::size_t maxBytes = kMaxTextFileBytes);
bool readTextFile(const std::filesystem::path& file, std::string& out);

// The text with its control characters (below a space, DEL, and the C1 controls U+0080 to
// U+009F) written as escapes ("\n", "\x1b", "\u0085"), so that a name from anyone prints on
// one line and cannot drive the terminal. Everything else is kept as it is.
std::string escapeControls(std::string_view text);

// The lines of a text in order, without their ends, as views of the text: a last line without
// an end counts (and is `cut`), an empty text has none. `number` is the last line's, from 1.
struct TextLines {
    std::string_view rest;
    std::size_t number = 0;
    bool cut = false;

    bool next(std::string_view& line) {
        if (rest.empty()) return false;
        auto end = rest.find('\n');
        cut = end == std::string_view::npos;
        line = rest.substr(0, end);
        rest.remove_prefix(cut ? rest.size() : end + 1);
        ++number;
        return true;
    }
};

}  // namespace dustup
