#pragma once
// Proves a claimed score by its replay: the run is played again headless with the game's own
// code over the server's content, and the score stands only when that run itself pressed
// Submit with the claimed kill count for the board, ended in the board's level with that count,
// and every state hash it carries matched along the way.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace dustup {

struct ScoreClaim {
    std::string board;
    std::int64_t kills = 0;
};

struct Verdict {
    bool proven = false;
    std::string reason;  // why not, in one line the player can be shown
};

class ReplayVerifier {
public:
    // Reads the content's hash once; `seconds` bounds one verification's wall-clock time.
    ReplayVerifier(std::filesystem::path content, double seconds);

    const std::filesystem::path& content() const { return content_; }
    std::uint64_t contentHash() const { return contentHash_; }

    // Plays the replay in this process (the server runs it in a child with its limits).
    Verdict verify(std::string_view replayText, const ScoreClaim& claim) const;

private:
    std::filesystem::path content_;
    std::uint64_t contentHash_ = 0;
    double seconds_;
};

}  // namespace dustup
