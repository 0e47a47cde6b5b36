#include "platform/data/NameHint.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace dustup {

namespace {

char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Names longer than this are compared only when they start alike (paths), to keep it cheap.
constexpr std::size_t kMaxCompared = 200;

}  // namespace

int editDistance(std::string_view a, std::string_view b) {
    const std::size_t n = a.size(), m = b.size();
    // Three rows of the table: the one before the last, the last and the one being filled.
    std::vector<int> before(m + 1), last(m + 1), row(m + 1);
    for (std::size_t j = 0; j <= m; ++j) last[j] = static_cast<int>(j);
    for (std::size_t i = 1; i <= n; ++i) {
        row[0] = static_cast<int>(i);
        for (std::size_t j = 1; j <= m; ++j) {
            int change = lower(a[i - 1]) == lower(b[j - 1]) ? 0 : 1;
            row[j] = std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + change});
            if (i > 1 && j > 1 && lower(a[i - 1]) == lower(b[j - 2]) && lower(a[i - 2]) == lower(b[j - 1]))
                row[j] = std::min(row[j], before[j - 2] + 1);
        }
        std::swap(before, last);
        std::swap(last, row);
    }
    return last[m];
}

void NameHint::consider(std::string_view candidate, std::string_view shown) {
    if (candidate.empty() || candidate == wanted_) return;
    if (candidate.size() > kMaxCompared || wanted_.size() > kMaxCompared) return;
    // Close: a slip of about one letter in four, or the start of the name (at least four letters).
    const int allowed = std::max<int>(1, static_cast<int>(wanted_.size() + 2) / 4);
    int distance = editDistance(wanted_, candidate);
    bool starts = wanted_.size() >= 4 && candidate.size() > wanted_.size() &&
                  editDistance(wanted_, candidate.substr(0, wanted_.size())) == 0;
    if (distance > allowed && !starts) return;
    distance = std::min(distance, allowed);
    if (bestDistance_ < 0 || distance < bestDistance_) {
        bestDistance_ = distance;
        best_ = shown.empty() ? candidate : shown;
    }
}

std::string NameHint::text() const { return bestDistance_ < 0 ? "" : "; did you mean '" + best_ + "'?"; }

}  // namespace dustup
