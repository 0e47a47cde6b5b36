/*
 * Looks English texts up in a catalogue and gives the English back where no entry matches. use()
 * settles the language and loads its catalogue; translate() and covers() then read it through
 * part(), which tries a text as it stands and then with its numbers taken out. Only when the whole
 * text fails do both split it at the first ": ". revision_ moves with every change of language, so
 * that a caller keeping a translation can tell it is stale.
 */
#include "frontend/Translator.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <vector>

#include "platform/base/Logger.h"
#include "platform/base/TextFile.h"
#include "platform/services/PlayerFiles.h"

namespace dustup {

namespace {

bool offered(const std::string& language) {
    const auto& languages = PlayerSettings::languages();
    return !language.empty() && std::find(languages.begin(), languages.end(), language) != languages.end();
}

}  // namespace

std::string Translator::resolve(const std::string& setting) {
    if (offered(setting)) return setting;
    // The first variable that is set and not empty decides, even if the game lacks its language:
    // with LC_ALL "C" and LANG "de_DE" the answer is "en", and LANG is not looked at.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value) continue;
        // "de_DE.UTF-8", "fr_CA", "es": the language is its first two letters; "C" and
        // "POSIX" are English.
        std::string language = std::string(value).substr(0, 2);
        return offered(language) ? language : "en";
    }
    return "en";
}

void Translator::use(const std::filesystem::path& contentRoot, const std::string& setting) {
    const std::string language = resolve(setting);
    if (language == language_) return;
    // Set before the file is read: after a failed load the same setting returns early above, so
    // the file is not tried, or warned about, again.
    language_ = language;
    ++revision_;
    catalogue_ = {};
    if (language == "en") return;
    const std::filesystem::path file = contentRoot / "locale" / (language + ".po");
    std::string text, error;
    if (!readTextFile(file, text))
        logWarning("cannot read " + file.string() + "; the texts stay in English");
    else if (!catalogue_.read(text, error))
        logWarning(file.string() + ": " + error + "; the texts stay in English");
}

std::optional<std::string> Translator::part(const std::string& english) const {
    if (const std::string* exact = catalogue_.find(english)) return *exact;
    // "Gun: 20 coins" as "Gun: # coins", its numbers put back in order into the translation.
    std::string pattern;
    std::vector<std::string> numbers;
    for (std::size_t i = 0; i < english.size();) {
        if (!std::isdigit(static_cast<unsigned char>(english[i]))) {
            pattern += english[i++];
            continue;
        }
        std::size_t end = i;
        while (end < english.size() && std::isdigit(static_cast<unsigned char>(english[end]))) ++end;
        numbers.push_back(english.substr(i, end - i));
        pattern += '#';
        i = end;
    }
    // Without a number the pattern is the text itself, which has already missed.
    if (numbers.empty()) return std::nullopt;
    // A label with a figure after it ("Cowboys Down - 5"): the label's entry, the figure kept.
    if (pattern.back() == '#')
        if (const std::string* label = catalogue_.find(english.substr(0, english.size() - numbers.back().size())))
            if (!catalogue_.find(pattern)) return *label + numbers.back();
    // A pattern with an entry of its own wins over the label's entry.
    const std::string* found = catalogue_.find(pattern);
    if (!found) return std::nullopt;
    std::string out;
    std::size_t next = 0;
    // Numbers go in from left to right: "Wave 3 of 10" is found as "Wave # of #", whose first "#"
    // becomes 3 and second 10. A "#" beyond the last number stays as it is.
    for (char c : *found)
        if (c == '#' && next < numbers.size())
            out += numbers[next++];
        else
            out += c;
    return out;
}

bool Translator::covers(const std::string& english) const {
    // A key's letter, a number with its unit ("1.0x"): nothing to translate.
    auto needsNone = [](const std::string& s) {
        return std::count_if(s.begin(), s.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); }) <
               2;
    };
    if (needsNone(english) || part(english)) return true;
    const std::size_t colon = english.find(": ");
    if (colon == std::string::npos) return false;
    // The same split as in translate(), so that both judge the same two parts.
    const std::string label = english.substr(0, colon), value = english.substr(colon + 2);
    return (needsNone(label) || part(label)) && (needsNone(value) || part(value));
}

std::string Translator::translate(const std::string& english) const {
    if (catalogue_.size() == 0) return english;
    if (std::optional<std::string> whole = part(english)) return *whole;
    const std::size_t colon = english.find(": ");
    if (colon == std::string::npos) return english;
    const std::string label = english.substr(0, colon), value = english.substr(colon + 2);
    return part(label).value_or(label) + ": " + part(value).value_or(value);
}

}  // namespace dustup
