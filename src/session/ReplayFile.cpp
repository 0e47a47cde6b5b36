/*
 * Turns a recorded run into text lines and back, and hashes a content folder. Reading goes from
 * file bytes to the format line, the header up to "begin", then the body, each stage going on from
 * the same line cursor and stopping at the first line it cannot take. Body events are checked as
 * text and packed into one byte string, which nextReplayEvent later unpacks, so encode and
 * nextReplayEvent must agree byte for byte. ReplayWriter produces the text form: files are opened
 * first, then header, then for each frame its events followed by the frame line, and last end. A
 * change to a line's form has to be made in both the writer and the parser.
 */
#include "session/ReplayFile.h"

#include <sys/file.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string_view>

#include "platform/base/FolderWalk.h"
#include "platform/base/Logger.h"
#include "platform/base/TextFile.h"
#include "platform/data/JsonText.h"
#include "platform/data/Settings.h"

namespace dustup {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kMagic = "dustup-replay 1";
constexpr std::uint64_t kFnvOffset = 1469598103934665603ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

// Takes the running hash and returns the new one, so calls can be chained over several pieces as
// if they were one run of bytes.
std::uint64_t fnv(std::uint64_t h, const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) h = (h ^ p[i]) * kFnvPrime;
    return h;
}

// The words of a line, split at single spaces.
std::vector<std::string_view> words(std::string_view line) {
    // An empty line gives no words at all, so callers test for that before they look at w[0]. Two
    // spaces in a row give an empty word between them, while a single space at the end adds
    // nothing: "u 3 " gives "u" and "3".
    std::vector<std::string_view> out;
    while (!line.empty()) {
        auto space = line.find(' ');
        out.push_back(line.substr(0, space));
        if (space == std::string_view::npos) break;
        line.remove_prefix(space + 1);
    }
    return out;
}

bool toFloat(std::string_view text, float& out) {
    // The view points into a longer text with no terminating zero, which strtof needs, hence the
    // copy.
    std::string s(text);
    if (s.empty()) return false;
    char* end = nullptr;
    // strtof sets errno on a range error but does not reset it, so an old value would make a good
    // number fail.
    errno = 0;
    out = std::strtof(s.c_str(), &end);
    // The end check refuses trailing characters, as in "1.5x", and isfinite refuses "inf" and
    // "nan", which strtof accepts.
    return errno == 0 && end == s.c_str() + s.size() && std::isfinite(out);
}

// Both bounds are inclusive. Callers choose them so that the later cast to a narrower type cannot
// lose anything.
bool toInt(std::string_view text, long long low, long long high, long long& out) {
    std::string s(text);
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(s.c_str(), &end, 10);
    return errno == 0 && end == s.c_str() + s.size() && out >= low && out <= high;
}

bool toScreen(std::string_view w, std::string_view h, Screen& out) {
    long long width = 0, height = 0;
    if (!toInt(w, 1, 16384, width) || !toInt(h, 1, 16384, height)) return false;
    out = {static_cast<int>(width), static_cast<int>(height)};
    return true;
}

// "a LEFT TOP RIGHT BOTTOM": each inset at least 0 and at most the largest screen's side.
bool toSafeArea(const std::vector<std::string_view>& w, SafeArea& out) {
    // Reads w[1] to w[4], so the caller must have checked that there are five words.
    long long in[4] = {};
    for (int i = 0; i < 4; ++i)
        if (!toInt(w[i + 1], 0, 16384, in[i])) return false;
    out = {static_cast<int>(in[0]), static_cast<int>(in[1]), static_cast<int>(in[2]), static_cast<int>(in[3])};
    return true;
}

bool toHash(std::string_view text, std::uint64_t& out) {
    // Exactly the width hexHash writes. Sixteen hex digits fill 64 bits and no more, so overflow
    // needs no check here.
    if (text.size() != 16) return false;
    std::string s(text);
    char* end = nullptr;
    out = std::strtoull(s.c_str(), &end, 16);
    return end == s.c_str() + s.size();
}

// The whole file; false when it cannot be read (the library reports some read errors by throwing).
template <class Bytes>
bool readBytes(const fs::path& file, Bytes& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    try {
        out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure&) {
        return false;
    }
    return !in.bad();
}

bool printable(std::string_view text) {
    // Tab and carriage return count as text, so a text file with Windows line ends is not reported
    // as binary. Bytes from 128 up fail whether char is signed or not.
    return std::all_of(text.begin(), text.end(), [](char c) { return (c >= 32 && c < 127) || c == '\t' || c == '\r'; });
}

// A line as it can be shown in a message: short, printable.
std::string shown(std::string_view line) {
    std::string out;
    for (char c : line.substr(0, 40)) out += (c >= 32 && c < 127) ? c : '?';
    if (line.size() > 40) out += "...";
    return out;
}

// Expects at least one word. A known name with the wrong number of words, or with a number out of
// range, falls through to the final else and is refused like an unknown one. Lines may come in any
// order, a repeated one overwrites the earlier, and one left out keeps the default in
// ReplayHeader.
bool readHeaderLine(const std::vector<std::string_view>& w, std::string_view line, ReplayHeader& h) {
    long long n = 0;
    if (w[0] == "version" && w.size() == 2)
        h.version = std::string(w[1]);
    else if (w[0] == "content" && w.size() == 2)
        return toHash(w[1], h.contentHash);
    else if (w[0] == "seed" && w.size() == 2 && toInt(w[1], 0, 0xffffffffll, n))
        h.seed = static_cast<std::uint32_t>(n);
    else if (w[0] == "step" && w.size() == 2)
        return toFloat(w[1], h.stepLength) && h.stepLength >= static_cast<float>(kMinStepLength) &&
               h.stepLength <= static_cast<float>(kMaxStepLength);
    else if (w[0] == "settings-screen" && w.size() == 3)
        return toScreen(w[1], w[2], h.settingsScreen);
    else if (w[0] == "screen" && w.size() == 3)
        return toScreen(w[1], w[2], h.screen);
    else if (w[0] == "start-scene" && w.size() == 2 && toInt(w[1], 0, 1000, n))
        h.startScene = static_cast<int>(n);
    else if (w[0] == "character" && w.size() == 2 && toInt(w[1], 1, 3, n))
        h.character = static_cast<int>(n);
    else if (w[0] == "player-settings" && w.size() >= 2)
        h.playerSettings = std::string(line.substr(16));
    else if (w[0] == "player-progress" && w.size() >= 2)
        h.playerProgress = std::string(line.substr(16));
    else
        return false;
    return true;
}

bool toCoordinate(std::string_view text, float& out) {
    return toFloat(text, out) && std::abs(out) <= ReplayLimits::kPosition;
}

// A position makes it four words (letter, finger, x, y), otherwise there are two. The count is
// checked first because the words are then read by index.
bool readFinger(const std::vector<std::string_view>& w, bool withPosition, ReplayEvent& e) {
    long long id = 0;
    if (w.size() != (withPosition ? 4u : 2u) || !toInt(w[1], -1000000, 1000000, id)) return false;
    e.finger = static_cast<int>(id);
    return !withPosition || (toCoordinate(w[2], e.position.x) && toCoordinate(w[3], e.position.y));
}

// Copies the value's bytes as they lie in memory, which is enough because the packed form is read
// back by the same program. T must be a type that memcpy may copy.
template <class T>
void put(std::string& out, T value) {
    char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    out.append(bytes, sizeof value);
}

// The reverse of put: T must be the type that was put, and `in` must still hold that many bytes.
// memcpy is used because a packed value may lie at an unaligned address.
template <class T>
T take(std::string_view& in) {
    T value{};
    std::memcpy(&value, in.data(), sizeof value);
    in.remove_prefix(sizeof value);
    return value;
}

// Writes the kind byte and then only the fields that kind carries. With 4-byte int and float a
// finger going down takes 1 + 4 + 4 + 4 = 13 bytes. Order and types here must match
// nextReplayEvent, as nothing in the bytes says where an event ends.
void encode(const ReplayEvent& e, std::string& out) {
    out += static_cast<char>(e.kind);
    switch (e.kind) {
        case ReplayEvent::Kind::Screen:
            put(out, e.screen.width), put(out, e.screen.height);
            break;
        case ReplayEvent::Kind::SafeArea:
            put(out, e.screen.safe);
            break;
        case ReplayEvent::Kind::FingerDown:
        case ReplayEvent::Kind::FingerMove:
            put(out, e.finger), put(out, e.position.x), put(out, e.position.y);
            break;
        case ReplayEvent::Kind::FingerUp:
        case ReplayEvent::Kind::FingerCancel:
            put(out, e.finger);
            break;
        case ReplayEvent::Kind::Press:
        case ReplayEvent::Kind::Key:
            // Two bytes are enough for the length, since readText has already held the text to at
            // most 1,024 bytes.
            put(out, static_cast<std::uint16_t>(e.text.size()));
            out += e.text;
            break;
        default:
            break;
    }
}

// What the body has read so far, to hold its limits.
struct BodyState {
    std::vector<int> fingersDown;  // at most kFingersDown, so a search is short
    std::size_t frameEvents = 0;
    std::string limit;  // the limit passed, when one was
    ReplayEvent event;  // the line being read; its text's buffer reused from line to line
};

// Keeps the fingers down at once within their limit; false past it.
bool countFingers(const ReplayEvent& e, BodyState& state) {
    auto& down = state.fingersDown;
    // A second down of a finger already held is accepted but not counted twice, and an up or
    // cancel of a finger that is not down changes nothing. With 20 fingers held, only the down of
    // a 21st different one fails.
    auto it = std::find(down.begin(), down.end(), e.finger);
    if (e.kind == ReplayEvent::Kind::FingerDown && it == down.end()) {
        if (down.size() == ReplayLimits::kFingersDown) {
            state.limit = "more than " + std::to_string(ReplayLimits::kFingersDown) + " fingers down at once";
            return false;
        }
        down.push_back(e.finger);
    } else if ((e.kind == ReplayEvent::Kind::FingerUp || e.kind == ReplayEvent::Kind::FingerCancel) &&
               it != down.end()) {
        down.erase(it);
    }
    return true;
}

// A button's path or a key's name: valid UTF-8 within its length.
bool readText(std::string_view line, std::size_t limit, const char* what, ReplayEvent& e, BodyState& state) {
    // A key line may be the bare letter "n", one byte long, and substr(2) on it would throw. The
    // min turns that into an empty name. The text is cut from the line and not from its words
    // because it may contain spaces.
    std::string_view text = line.substr(std::min<std::size_t>(2, line.size()));
    if (text.size() > limit) {
        state.limit = std::string(what) + " longer than " + std::to_string(limit) + " bytes";
        return false;
    }
    if (!isValidUtf8(text)) {
        state.limit = std::string(what) + " that is not valid UTF-8";
        return false;
    }
    e.text.assign(text);
    return true;
}

// A frame's line closes the events read since the last one.
bool readFrameLine(const std::vector<std::string_view>& w, Replay& r, BodyState& state) {
    ReplayFrame f;
    if (w.size() != 2 || !toFloat(w[1], f.time) || f.time < 0) return false;
    if (r.frames.size() == ReplayLimits::kFrames) {
        state.limit = "more than " + std::to_string(ReplayLimits::kFrames) + " frames";
        return false;
    }
    // The end is the packed size at this moment, so the events of a frame must all be encoded
    // before its own line is read.
    f.eventsEnd = static_cast<std::uint32_t>(r.events.size());
    r.frames.push_back(f);
    state.frameEvents = 0;
    return true;
}

bool readEventLine(const std::vector<std::string_view>& w, std::string_view line, Replay& r, BodyState& state) {
    // Each event kind is a single letter, so a longer first word cannot be one and must not be
    // judged by its first letter alone.
    if (w[0].size() != 1) return false;
    if (++state.frameEvents > ReplayLimits::kEventsPerFrame) {
        state.limit = "more than " + std::to_string(ReplayLimits::kEventsPerFrame) + " events before one frame";
        return false;
    }
    ReplayEvent& e = state.event;
    // The letter is cast before it is known to be valid. An unknown one matches no case below and
    // leaves `ok` false.
    e.kind = static_cast<ReplayEvent::Kind>(w[0][0]);
    bool ok = false;
    switch (e.kind) {
        case ReplayEvent::Kind::Screen:
            ok = w.size() == 3 && toScreen(w[1], w[2], e.screen);
            break;
        case ReplayEvent::Kind::SafeArea:
            ok = w.size() == 5 && toSafeArea(w, e.screen.safe);
            break;
        case ReplayEvent::Kind::FingerDown:
        case ReplayEvent::Kind::FingerMove:
        case ReplayEvent::Kind::FingerUp:
        case ReplayEvent::Kind::FingerCancel: {
            bool moves = e.kind == ReplayEvent::Kind::FingerDown || e.kind == ReplayEvent::Kind::FingerMove;
            // The order matters: readFinger fills in e.finger, which countFingers then looks up.
            ok = readFinger(w, moves, e) && countFingers(e, state);
            break;
        }
        case ReplayEvent::Kind::Press:
            // A path may contain spaces, so any number of words from two up is taken, and the
            // length test refuses a line with no path after "p ".
            ok = w.size() >= 2 && line.size() > 2 &&
                 readText(line, ReplayLimits::kPathBytes, "a button's path", e, state);
            break;
        case ReplayEvent::Kind::Key:
            ok = readText(line, ReplayLimits::kKeyNameBytes, "a key's name", e, state);
            break;
        case ReplayEvent::Kind::BackKey:
        case ReplayEvent::Kind::AdSkip:
        case ReplayEvent::Kind::AdClick:
        case ReplayEvent::Kind::PageClose:
        case ReplayEvent::Kind::GamePaused:
            ok = w.size() == 1;
            break;
    }
    // `e` is reused from line to line and may hold fields of an earlier event. That does no harm
    // because encode writes only what this kind carries, and a refused line adds no bytes.
    if (ok) encode(e, r.events);
    return ok;
}

// One line after the header into the replay; false when it cannot be read or passes a limit
// (then `state.limit` says which).
bool readBodyLine(std::string_view line, Replay& r, BodyState& state) {
    auto w = words(line);
    if (w.empty()) return false;
    if (w[0] == "f") return readFrameLine(w, r, state);
    if (w[0] == "h") {
        long long second = 0;
        std::uint64_t hash = 0;
        // A hash belongs to the frame before it, so one that comes before any frame is refused.
        // Otherwise size() - 1 below would wrap around.
        if (w.size() != 3 || r.frames.empty() || !toInt(w[1], 0, 1ll << 30, second) || !toHash(w[2], hash))
            return false;
        r.hashes.push_back({static_cast<int>(second), static_cast<std::uint32_t>(r.frames.size() - 1), hash});
        return true;
    }
    if (w[0] == "end") {
        // "end won" gives "won", and a bare "end" gives an empty string. Either way the outcome
        // now has a value, which is how readBody and readReplayText know that the run was closed.
        r.outcome = line.size() > 4 ? std::string(line.substr(4)) : std::string();
        return true;
    }
    return readEventLine(w, line, r, state);
}

}  // namespace

namespace {

// The file's bytes; false with the reason when it is not a file a replay can be.
bool replayBytes(const fs::path& file, std::string& text, std::string& error) {
    std::error_code ec;
    // With the error code passed, a missing path comes back as not_found and does not throw.
    const fs::file_status status = fs::status(file, ec);
    if (status.type() == fs::file_type::not_found)
        error = "no such file";
    else if (status.type() == fs::file_type::directory)
        error = "a folder, not a replay";
    else if (std::string problem; !readTextFile(file, text, problem, ReplayLimits::kFileBytes))
        error = "cannot be read: " + problem;
    else if (text.empty())
        error = "empty file, not a replay";
    return error.empty();
}

// The first line names the format.
bool readMagic(TextLines& lines, std::string& error) {
    std::string_view line;
    lines.next(line);
    if (line == kMagic) return true;
    // The prefix with its space is 14 characters, so "dustup-replay 2" is reported as format '2'
    // and not as some unrelated file.
    if (line.substr(0, 14) == "dustup-replay ")
        error = "a replay of format '" + shown(line.substr(14)) + "', this program reads format 1";
    else if (printable(line))
        error = "not a dustup replay (it begins with '" + shown(line) + "')";
    else
        error = "not a dustup replay (binary data)";
    return false;
}

bool readHeader(TextLines& lines, ReplayHeader& header, std::string& error) {
    std::string_view line;
    bool begun = false;
    while (!begun && lines.next(line)) {
        // A cut line is not parsed. The loop ends without "begin", so the file is reported as
        // truncated and not as torn.
        if (lines.cut) break;
        if (line == "begin") {
            begun = true;
        } else {
            auto w = words(line);
            if (w.empty() || !readHeaderLine(w, line, header)) {
                error = "line " + std::to_string(lines.number) + ": torn header, cannot read '" + shown(line) + "'";
                return false;
            }
        }
    }
    // The version starts out empty and so must have been given. The other fields have defaults and
    // are not asked for here.
    if (begun && !header.version.empty()) return true;
    error = "truncated: the header ends before its 'begin' line";
    return false;
}

bool readBody(TextLines& lines, Replay& out, std::string& error) {
    BodyState state;
    std::string_view line;
    while (lines.next(line)) {
        if (lines.cut) break;  // the frame being written when the run stopped
        if (out.outcome) {
            error = "line " + std::to_string(lines.number) + ": torn, '" + shown(line) + "' after the closing line";
            return false;
        }
        if (!readBodyLine(line, out, state)) {
            // An empty `limit` means the line was malformed. Otherwise it was readable but went
            // past a limit, and that text is the message.
            error = "line " + std::to_string(lines.number) + ": " +
                    (state.limit.empty() ? "torn, cannot read '" + shown(line) + "'" : state.limit);
            return false;
        }
    }
    // Events after the last frame are of the frame being written when the run stopped.
    out.events.resize(out.frames.empty() ? 0 : out.frames.back().eventsEnd);
    // The string grew by appending and may hold much spare room, which would count against the
    // memory a loaded replay takes.
    out.events.shrink_to_fit();
    return true;
}

}  // namespace

// `out` is reset even when the file turns out to be unreadable, so no earlier replay is left in
// it.
bool readReplay(const fs::path& file, Replay& out, std::string& error, std::string& warning) {
    out = Replay{};
    warning.clear();
    std::string text;
    if (!replayBytes(file, text, error)) return false;
    return readReplayText(text, out, error, warning);
}

bool readReplayText(std::string_view text, Replay& out, std::string& error, std::string& warning) {
    out = Replay{};
    warning.clear();
    if (text.empty()) {
        error = "empty, not a replay";
        return false;
    }
    TextLines lines{text};
    // Each stage runs only when the one before it succeeded. After a failure `out` may still hold
    // what was read before the bad line, so callers go by the return value.
    if (!readMagic(lines, error) || !readHeader(lines, out.header, error) || !readBody(lines, out, error)) return false;
    if (!out.outcome)
        warning = "ends after frame " + std::to_string(out.frames.size()) +
                  " without its closing line (the run stopped there); replaying what it holds";
    return true;
}

// `index` must be below frames.size(). With ends 13, 13 and 30, frame 0 has bytes 0 to 12, frame 1
// has none and frame 2 has bytes 13 to 29. The view points into `events` and lasts only as long as
// that string is unchanged.
std::string_view Replay::frameEvents(std::size_t index) const {
    std::size_t begin = index == 0 ? 0 : frames[index - 1].eventsEnd;
    return std::string_view(events).substr(begin, frames[index].eventsEnd - begin);
}

// `events` must begin at a kind byte, as a view from frameEvents does. Fields the kind does not
// carry keep their values from the last call, so look at `kind` before using any other field.
bool nextReplayEvent(std::string_view& events, ReplayEvent& out) {
    if (events.empty()) return false;
    out.kind = static_cast<ReplayEvent::Kind>(events.front());
    events.remove_prefix(1);
    switch (out.kind) {
        case ReplayEvent::Kind::Screen:
            out.screen.width = take<int>(events), out.screen.height = take<int>(events);
            break;
        case ReplayEvent::Kind::SafeArea:
            out.screen.safe = take<SafeArea>(events);
            break;
        case ReplayEvent::Kind::FingerDown:
        case ReplayEvent::Kind::FingerMove:
            out.finger = take<int>(events), out.position.x = take<float>(events), out.position.y = take<float>(events);
            break;
        case ReplayEvent::Kind::FingerUp:
        case ReplayEvent::Kind::FingerCancel:
            out.finger = take<int>(events);
            break;
        case ReplayEvent::Kind::Press:
        case ReplayEvent::Kind::Key: {
            std::size_t length = take<std::uint16_t>(events);
            out.text.assign(events.substr(0, length));
            events.remove_prefix(length);
            break;
        }
        default:
            break;
    }
    return true;
}

// Closes what end() has not closed. No closing line is written here, so such a file reads back as
// a run that stopped early.
ReplayWriter::~ReplayWriter() {
    for (Output& out : files_)
        if (out.file) std::fclose(out.file);
}

void ReplayWriter::check(Output& out, bool ok) {
    // Only the first failure of a file is logged. Call this straight after the write, while errno
    // still belongs to it.
    if (ok || out.failed) return;
    out.failed = true;
    logError("cannot write the replay " + out.path.string() + ": " + std::strerror(errno) +
             "; its recording stops here");
}

bool ReplayWriter::failed(const fs::path& file) const {
    // Compares with the path as it was given to open. A path that was never opened gives false.
    return std::any_of(files_.begin(), files_.end(), [&](const Output& o) { return o.path == file && o.failed; });
}

bool ReplayWriter::open(const fs::path& file, std::string& error) {
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) {
        error = "cannot write " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    // Held while it is written: another game pruning the folder passes over it.
    ::flock(::fileno(f), LOCK_SH | LOCK_NB);
    // Lines go only to files already in this list, so a file added after header() would lack its
    // header.
    files_.push_back({f, file});
    return true;
}

void ReplayWriter::line(const char* text, std::size_t length) {
    // A failed file gets nothing more, so no later line is joined to a half-written one, and the
    // other files go on.
    for (Output& out : files_)
        if (out.file && !out.failed) check(out, std::fwrite(text, 1, length, out.file) == length);
    // Counted once per call, however many files are open and whether or not one of them failed.
    written_ += length;
}

void ReplayWriter::flush() {
    for (Output& out : files_)
        if (out.file && !out.failed) check(out, std::fflush(out.file) == 0);
}

void ReplayWriter::header(const ReplayHeader& h) {
    std::string text = std::string(kMagic) + "\nversion " + h.version + "\ncontent " + hexHash(h.contentHash) +
                       "\nseed " + std::to_string(h.seed);
    // Nine significant digits bring a float back to exactly the same value, which replaying needs
    // of the step length. The longest result is about 140 characters, so it fits.
    char buf[160];
    std::snprintf(buf, sizeof buf, "\nstep %.9g\nsettings-screen %d %d\nscreen %d %d\nstart-scene %d\ncharacter %d\n",
                  h.stepLength, h.settingsScreen.width, h.settingsScreen.height, h.screen.width, h.screen.height,
                  h.startScene, h.character);
    text += buf;
    // The reader takes one line for each of the two texts, so neither may contain a newline.
    // "begin" comes last because the reader takes what follows it as the body.
    text += "player-settings " + h.playerSettings + "\nplayer-progress " + h.playerProgress + "\nbegin\n";
    line(text.data(), text.size());
}

void ReplayWriter::event(const ReplayEvent& e) {
    char buf[96];
    int n = 0;
    const char k = static_cast<char>(e.kind);
    switch (e.kind) {
        case ReplayEvent::Kind::Screen:
            n = std::snprintf(buf, sizeof buf, "s %d %d\n", e.screen.width, e.screen.height);
            break;
        case ReplayEvent::Kind::SafeArea:
            n = std::snprintf(buf, sizeof buf, "a %d %d %d %d\n", e.screen.safe.left, e.screen.safe.top,
                              e.screen.safe.right, e.screen.safe.bottom);
            break;
        case ReplayEvent::Kind::FingerDown:
        case ReplayEvent::Kind::FingerMove:
            n = std::snprintf(buf, sizeof buf, "%c %d %.9g %.9g\n", k, e.finger, e.position.x, e.position.y);
            break;
        case ReplayEvent::Kind::FingerUp:
        case ReplayEvent::Kind::FingerCancel:
            n = std::snprintf(buf, sizeof buf, "%c %d\n", k, e.finger);
            break;
        case ReplayEvent::Kind::Press:
        case ReplayEvent::Kind::Key:
            // A path can be longer than `buf`, so the text is written in pieces straight from the
            // event.
            buf[0] = k, buf[1] = ' ';
            line(buf, 2);
            line(e.text.data(), e.text.size());
            line("\n", 1);
            return;
        default:
            n = std::snprintf(buf, sizeof buf, "%c\n", k);
            break;
    }
    line(buf, static_cast<std::size_t>(n));
}

void ReplayWriter::frame(float time) {
    char buf[32];
    int n = std::snprintf(buf, sizeof buf, "f %.9g\n", time);
    line(buf, static_cast<std::size_t>(n));
    // Flushing here and not at each event hands whole frames to the system at one write per file
    // in the usual case.
    flush();
}

// Call it after the frame whose state was hashed: the reader ties the hash to the last frame line
// and refuses one with no frame before it.
void ReplayWriter::hash(int second, std::uint64_t hash) {
    char buf[48];
    int n = std::snprintf(buf, sizeof buf, "h %d %016llx\n", second, static_cast<unsigned long long>(hash));
    line(buf, static_cast<std::size_t>(n));
}

void ReplayWriter::end(const std::string& outcome) {
    std::string text = replayClosingLine(outcome);
    line(text.data(), text.size());
    flush();
    for (Output& out : files_) {
        // Closing can still write buffered bytes and fail, so it is checked like a write. The null
        // afterwards keeps the destructor from closing the file again and makes line() and flush()
        // pass over it.
        if (out.file) check(out, std::fclose(out.file) == 0);
        out.file = nullptr;
    }
}

// The outcome must be a single line, since the reader refuses any line after the closing one.
std::string replayClosingLine(const std::string& outcome) { return "end " + outcome + "\n"; }

bool readFileText(const fs::path& file, std::string& out) { return readBytes(file, out); }

namespace {

// Whether `real` (a path with every link followed) lies in the folder `realRoot`.
bool inside(const fs::path& real, const fs::path& realRoot) {
    // Compares whole path components, so "/data/content2" does not count as inside
    // "/data/content", as it would if characters were compared.
    return std::mismatch(realRoot.begin(), realRoot.end(), real.begin(), real.end()).first == realRoot.end();
}

}  // namespace

std::uint64_t contentHash(const fs::path& root) {
    // What the loader would read: files that, with every link followed, stay inside the content
    // folder, up to its size cap. Any other counts as empty, unread.
    std::vector<std::string> files;
    walkFolder(root, {.file = [&](const fs::path& relative) { files.push_back(relative.generic_string()); }});
    // The order in which a folder is walked can differ between machines, and the hash depends on
    // the order of the files.
    std::sort(files.begin(), files.end());
    std::error_code ec;
    const fs::path realRoot = fs::canonical(root, ec);
    std::uint64_t h = kFnvOffset;
    std::string bytes, problem;
    for (const std::string& name : files) {
        // The extra byte is the string's terminating zero. It marks where the name ends, so name
        // and content cannot trade bytes and give the same hash.
        h = fnv(h, name.data(), name.size() + 1);
        // A file that cannot be read counts as empty: the hash then differs from a readable copy's.
        const fs::path real = fs::canonical(root / name, ec);
        // The clear is needed because `bytes` may still hold the previous file's content. If the
        // root itself could not be resolved, every file counts as empty.
        if (ec || realRoot.empty() || !inside(real, realRoot) || !readTextFile(real, bytes, problem)) bytes.clear();
        std::uint64_t size = bytes.size();
        // The size goes in before the content, so moving bytes from the end of one file to the
        // start of the next name changes what is hashed.
        h = fnv(fnv(h, &size, sizeof size), bytes.data(), bytes.size());
    }
    return h;
}

std::string hexHash(std::uint64_t hash) {
    // Sixteen digits and the terminating zero. The padding matters because toHash refuses any
    // other width: 255 becomes "00000000000000ff".
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(hash));
    return buf;
}

}  // namespace dustup
