#pragma once
// "did you mean 'moveSpeed'?": the name closest to one that level data gives and nothing has,
// among the names that would have been taken there.
#include <string>
#include <string_view>

namespace dustup {

class NameHint {
public:
    explicit NameHint(std::string_view wanted) : wanted_(wanted) {}

    // One name that would have been taken; the closest of those considered is kept. `shown`,
    // when given, is what the hint names for it (the file whose name was compared).
    void consider(std::string_view candidate, std::string_view shown = {});
    // "; did you mean 'X'?" when a close name was considered, else "".
    std::string text() const;

private:
    std::string wanted_;
    std::string best_;
    int bestDistance_ = -1;
};

// Letters added, dropped, changed or swapped with their neighbour to turn `a` into `b`, ignoring
// case; a difference in case alone counts as none.
int editDistance(std::string_view a, std::string_view b);

}  // namespace dustup
