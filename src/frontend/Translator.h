#pragma once
// The language the player reads: the texts of the scenes and the game, written in English, are
// drawn in it through the catalogue content/locale/<language>.po (docs/translating.md). A text
// with no entry of its own is looked up with each number written "#" ("Gun: # coins"), as a label
// with a figure after it ("Cowboys Down - 5"), then as
// "label: value", each part looked up apart ("Music: 70%", "Fullscreen: on"); what the catalogue
// lacks shows in English.
#include <filesystem>
#include <optional>
#include <string>

#include "platform/base/Catalogue.h"

namespace dustup {

class Translator {
public:
    // The language a setting names: itself when the game offers it, else (automatic, "") the
    // system's (LC_ALL, LC_MESSAGES, LANG), else English.
    static std::string resolve(const std::string& setting);

    // Takes up `language`'s catalogue from the content folder (English needs none); a catalogue
    // that cannot be read is a warning, and English shows.
    void use(const std::filesystem::path& contentRoot, const std::string& setting);
    const std::string& language() const { return language_; }
    // Counts the changes of language, so that texts drawn before are drawn again.
    int revision() const { return revision_; }

    // `english` as the player reads it.
    std::string translate(const std::string& english) const;
    // Whether the catalogue has what `english` needs: an entry for it, or one for each of its
    // "label: value" parts (a part of one letter at most, a key or a figure, needs none).
    bool covers(const std::string& english) const;

private:
    // An entry of the catalogue for `english`, or for it with each number written "#".
    std::optional<std::string> part(const std::string& english) const;

    std::string language_ = "en";
    Catalogue catalogue_;
    int revision_ = 0;
};

}  // namespace dustup
