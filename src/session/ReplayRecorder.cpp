/*
 * Writes a live run out as replay lines while it happens. begin opens the files, writes the header
 * and registers the recorder as the input's observer, so finger and key callbacks become events at
 * once. Around each frame the loop calls frameStarting, frameTime and frameDone, which write
 * screen changes, the frame's time and, when a new second is reached, a state hash. end writes the
 * closing line, while closedCopy builds a finished replay from the first file and lets the
 * recording go on. The functions at the end name the kept replays and prune their folder.
 */
#include "session/ReplayRecorder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <ctime>

#include "platform/base/DurableFile.h"
#include "platform/base/Logger.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "session/GameSession.h"
#include "session/ReplayState.h"

namespace dustup {

namespace fs = std::filesystem;

// world_ is set only when begin succeeds, so a recorder that never began touches no input.
// Otherwise the world must still be alive here.
ReplayRecorder::~ReplayRecorder() {
    if (world_) world_->input().setObserver(nullptr);
}

bool ReplayRecorder::begin(GameSession& session, int startScene, int character) {
    // One file that opens is enough to record. firstOpened_ remembers the first such file, the one
    // closedCopy reads back.
    for (const fs::path& f : files_) {
        if (std::string error; !writer_.open(f, error))
            logError(error);
        else if (firstOpened_.empty())
            firstOpened_ = f;
    }
    if (writer_.empty()) return false;
    World& world = session.world();
    ReplayHeader h;
    h.version = DUSTUP_VERSION;
    h.contentHash = contentHash(session.assets().root());
    h.seed = session.settings().world.seed;
    h.stepLength = session.settings().world.stepLength;
    h.settingsScreen = session.settings().world.screen;
    h.screen = world.screen();
    h.startScene = startScene;
    h.character = character;
    h.playerSettings = session.playerFiles().settingsJson();
    h.playerProgress = session.playerFiles().progressJson();
    writer_.header(h);
    // Before the first frame ends, a closed copy holds just the header and the closing line.
    lastFrameEnd_ = writer_.written();
    screen_ = h.screen;
    // The header has no safe area: one the screen has is the first frame's event.
    screen_.safe = {};
    world_ = &world;
    // Set after the header is written, so that no input event can come before it in the files.
    world.input().setObserver(this);
    return true;
}

// The caller fills in what the kind needs first, as buttonPressed does with text. Other fields of
// event_ still hold values from earlier events.
void ReplayRecorder::mark(ReplayEvent::Kind kind) {
    event_.kind = kind;
    writer_.event(event_);
}

void ReplayRecorder::buttonPressed(const Object& button) {
    event_.text = button.path();
    mark(ReplayEvent::Kind::Press);
}

// Compares with the screen of the last call, so an unchanged one writes nothing, and a new size
// and a new safe area in one frame give two events.
void ReplayRecorder::frameStarting(World& world) {
    const Screen& now = world.screen();
    event_.screen = now;
    if (now.width != screen_.width || now.height != screen_.height) mark(ReplayEvent::Kind::Screen);
    if (now.safe != screen_.safe) mark(ReplayEvent::Kind::SafeArea);
    screen_ = now;
}

void ReplayRecorder::frameTime(float realFrameTime) {
    writer_.frame(realFrameTime);
    runClock_ += realFrameTime;
}

void ReplayRecorder::frameDone(World& world) {
    // When the clock goes from 0.98 to 1.02, the hash for second 1 is written. One long frame from
    // 1.9 to 4.2 gives a single hash, for second 4.
    int second = static_cast<int>(std::floor(runClock_));
    if (second > second_) {
        second_ = second;
        writer_.hash(second, stateHash(world));
    }
    // Taken after the hash, so that a closed copy keeps the hash of its last frame.
    lastFrameEnd_ = writer_.written();
}

std::string ReplayRecorder::end(World& world) {
    std::string outcome = describeOutcome(world);
    writer_.end(outcome);
    return outcome;
}

std::string ReplayRecorder::closedCopy(World& world, std::string& outcome) {
    outcome.clear();
    if (firstOpened_.empty()) return {};
    // The text is read back from the file, so buffered lines must get there first.
    writer_.flush();
    std::string text;
    // A file shorter than lastFrameEnd_ lacks part of the run, so no copy is given and outcome
    // stays empty.
    if (!readFileText(firstOpened_, text) || text.size() < lastFrameEnd_) return {};
    text.resize(lastFrameEnd_);
    outcome = describeOutcome(world);
    text += replayClosingLine(outcome);
    return text;
}

void ReplayRecorder::fingerDown(int fingerId, Vec2 position) {
    event_.kind = ReplayEvent::Kind::FingerDown;
    event_.finger = fingerId;
    event_.position = position;
    writer_.event(event_);
}

void ReplayRecorder::fingerMove(int fingerId, Vec2 position) {
    event_.kind = ReplayEvent::Kind::FingerMove;
    event_.finger = fingerId;
    event_.position = position;
    writer_.event(event_);
}

void ReplayRecorder::fingerUp(int fingerId) {
    event_.kind = ReplayEvent::Kind::FingerUp;
    event_.finger = fingerId;
    writer_.event(event_);
}

void ReplayRecorder::fingerCancel(int fingerId) {
    event_.kind = ReplayEvent::Kind::FingerCancel;
    event_.finger = fingerId;
    writer_.event(event_);
}

void ReplayRecorder::keyPressed(const std::string& name) {
    event_.text = name;
    mark(ReplayEvent::Kind::Key);
}

fs::path newKeptReplay() {
    fs::path data = userDataDirectory();
    if (data.empty()) return {};
    fs::path folder = data / "replays";
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return {};
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char name[64];
    // Largest unit first and in UTC, so that sorting the names sorts by time. The process id keeps
    // apart two runs started in the same second.
    std::strftime(name, sizeof name, "%Y%m%d-%H%M%S", &utc);
    return folder / (std::string(name) + "-" + std::to_string(getpid()) + ".replay");
}

namespace {

// A name newKeptReplay gives: YYYYMMDD-HHMMSS-PID.replay.
bool keptReplayName(const std::string& name) {
    // The min keeps a name shorter than the 7 characters of the ending from wrapping below zero.
    // With process id 1234 a name has 27 characters and digitsEnd is 20; the shortest valid name,
    // with a one-digit id, has 24.
    const std::size_t digitsEnd = name.size() - std::min(name.size(), std::size_t{7});
    if (name.size() < 24 || name.compare(digitsEnd, 7, ".replay") != 0 || name[8] != '-' || name[15] != '-')
        return false;
    for (std::size_t i = 0; i < digitsEnd; ++i)
        if (i != 8 && i != 15 && (name[i] < '0' || name[i] > '9')) return false;
    return true;
}

// A replay another running game is writing holds a lock on it (ReplayWriter::open).
bool beingWritten(const fs::path& file) {
    // O_NONBLOCK keeps the open from waiting, as it would on a pipe, and O_NOFOLLOW makes it fail
    // on a link.
    int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    // Trying for the lock without waiting is the test; a failure for another reason does not count
    // as busy. If the lock is obtained, the close gives it up again.
    bool busy = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return busy;
}

}  // namespace

void pruneKeptReplays(const fs::path& folder, int kept, const fs::path& current) {
    std::error_code ec;
    // Through a link the folder could be anyone's: nothing there is pruned.
    if (fs::symlink_status(folder, ec).type() != fs::file_type::directory) return;
    FolderLock lock(folder);  // one game prunes at a time
    std::vector<fs::path> replays;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->symlink_status(ec).type() == fs::file_type::regular && keptReplayName(it->path().filename().string()) &&
            it->path().filename() != current.filename())
            replays.push_back(it->path());
    // The names begin with the time, so the oldest come first.
    std::sort(replays.begin(), replays.end());
    // The current run's replay is one of the kept.
    const std::size_t keep = static_cast<std::size_t>(std::max(kept - (current.empty() ? 0 : 1), 0));
    // With 7 others found and keep at 4, i runs from 0 to 2 and the three oldest go. Adding keep
    // to i, not subtracting it from the size, avoids wrapping when there are fewer files than
    // keep. A busy file stays and no newer one goes in its place.
    for (std::size_t i = 0; i + keep < replays.size(); ++i)
        if (!beingWritten(replays[i])) fs::remove(replays[i], ec);
}

}  // namespace dustup
