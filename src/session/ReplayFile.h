#pragma once
// A replay: what a run needs to be played again exactly, as a text file (docs/replays.md). A
// header names the program version, the content's hash, the seed, the step length, the screen
// and the player's files; then one line per event that reached the world from outside (finger
// changes, the back key, a button pressed by a key, the services' page controls, the screen's
// measure and safe area), each frame's real time after its events, and a state hash each second of the run.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Application.h"
#include "platform/base/Math.h"

namespace dustup {

struct ReplayHeader {
    std::string version;
    std::uint64_t contentHash = 0;
    std::uint32_t seed = 1;
    float stepLength = 0.02f;
    Screen settingsScreen;  // the world's settings
    Screen screen;          // the screen when the first scene loaded
    int startScene = 0;     // entered through the menu with this character
    int character = 1;
    std::string playerSettings = "{}";  // the player's files as JSON, one line each
    std::string playerProgress = "{}";
};

struct ReplayEvent {
    enum class Kind : char {
        Screen = 's',      // the screen's measure changed: width, height
        SafeArea = 'a',    // the screen's safe area changed: left, top, right, bottom
        FingerDown = 'd',  // finger, position
        FingerMove = 'm',
        FingerUp = 'u',  // finger
        FingerCancel = 'c',
        BackKey = 'b',
        Press = 'p',       // a button pressed by the front end (a key): its object's path
        AdSkip = 'k',      // the advertisement's Skip control
        AdClick = 'l',     // a tap on the advertisement
        PageClose = 'x',   // a services page closed
        Key = 'n',         // a key's name passed on while the game listens for one
        GamePaused = 'z',  // the window paused the game (its focus was lost)
    };
    Kind kind = Kind::BackKey;
    int finger = 0;
    Vec2 position;
    Screen screen;
    std::string text;  // a button's path, a key's name
};

// A replay's events are kept encoded, one kind byte and what the kind carries, so that a replay
// in memory takes at most twice its file (docs/limits.md).
struct ReplayFrame {
    float time = 0;               // the real frame time handed to the world
    std::uint32_t eventsEnd = 0;  // its events, in order before the frame: the replay's encoded
                                  // events from the previous frame's end up to here
};

struct ReplayHash {
    int second = 0;           // of the run's real time
    std::uint32_t frame = 0;  // taken after this frame (index into the frames)
    std::uint64_t hash = 0;
};

struct Replay {
    ReplayHeader header;
    std::vector<ReplayFrame> frames;
    std::string events;  // encoded
    std::vector<ReplayHash> hashes;
    std::optional<std::string> outcome;  // the closing line; none when the run stopped early

    // The encoded events of frame `index`, for nextReplayEvent.
    std::string_view frameEvents(std::size_t index) const;
};

// Decodes the first event of `events` into `out` (its text's buffer reused) and drops it from
// `events`; false when none is left.
bool nextReplayEvent(std::string_view& events, ReplayEvent& out);

// What a replay may hold (docs/limits.md).
struct ReplayLimits {
    static constexpr std::size_t kFileBytes = std::size_t{256} << 20;
    static constexpr std::size_t kFrames = 10'000'000;
    static constexpr std::size_t kEventsPerFrame = 1'000;
    static constexpr std::size_t kFingersDown = 20;
    static constexpr std::size_t kKeyNameBytes = 64;
    static constexpr std::size_t kPathBytes = 1'024;
    static constexpr float kPosition = 1'000'000;
};

// Reads a replay; false with one line saying what is wrong (not a regular file, empty, not a
// replay, torn at a line, a number out of its range, past a limit, truncated in its header). A file that ends without
// its closing line, as after a crash, is read up to its last whole frame and `warning` says so.
bool readReplay(const std::filesystem::path& file, Replay& out, std::string& error, std::string& warning);
// The same over a replay's text in memory (one that came over the network).
bool readReplayText(std::string_view text, Replay& out, std::string& error, std::string& warning);

// Streams a replay to files as the run goes: each frame's line ends a flush, so a crash keeps
// all but the frame being written. Writes need no allocation.
class ReplayWriter {
public:
    ReplayWriter() = default;
    ~ReplayWriter();
    ReplayWriter(const ReplayWriter&) = delete;
    ReplayWriter& operator=(const ReplayWriter&) = delete;

    // Adds a file to write to (created anew); false with the reason.
    bool open(const std::filesystem::path& file, std::string& error);
    bool empty() const { return files_.empty(); }

    void header(const ReplayHeader& h);
    void event(const ReplayEvent& e);
    void frame(float time);  // and flushes
    void hash(int second, std::uint64_t hash);
    void end(const std::string& outcome);  // and closes every file, each close checked
    void flush();
    // Whether a write to `file` failed (a full disk, a file size limit); the first failure of
    // each file is logged as an error and its recording stops there.
    bool failed(const std::filesystem::path& file) const;
    // The bytes written to each file so far.
    std::size_t written() const { return written_; }

private:
    struct Output {
        std::FILE* file = nullptr;
        std::filesystem::path path;
        bool failed = false;
    };
    void line(const char* text, std::size_t length);
    // Notes the failure of a write that returned `ok` false.
    void check(Output& out, bool ok);
    std::vector<Output> files_;
    std::size_t written_ = 0;
};

// The line that closes a replay: "end OUTCOME".
std::string replayClosingLine(const std::string& outcome);
// The whole file; false when it cannot be read.
bool readFileText(const std::filesystem::path& file, std::string& out);

// Identifies the content folder: a hash of every file's path and bytes.
std::uint64_t contentHash(const std::filesystem::path& root);
std::string hexHash(std::uint64_t hash);

}  // namespace dustup
