#pragma once
// Records a run of a game session as a replay while it plays: the world's input reports each
// finger change, the front end reports what else it does to the game (the back key, a button
// pressed by a key, a services page's controls), and the frame loop reports each frame.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Input.h"
#include "session/ReplayFile.h"

namespace dustup {

class GameSession;
class Object;
class World;

class ReplayRecorder : public InputObserver {
public:
    // Writes to each of `files`; they are made when the run begins.
    explicit ReplayRecorder(std::vector<std::filesystem::path> files) : files_(std::move(files)) {}
    ~ReplayRecorder() override;

    // Makes the files (one that cannot be made is left out, with an error logged) and writes the
    // header, as the first scene is about to load; from now on the world's input is told. False
    // when no file could be made.
    bool begin(GameSession& session, int startScene = 0, int character = 1);

    // From the front end, between frames (fingers and keys come through the world's input).
    void backKey() { mark(ReplayEvent::Kind::BackKey); }
    void buttonPressed(const Object& button);
    void adSkipped() { mark(ReplayEvent::Kind::AdSkip); }
    void adClicked() { mark(ReplayEvent::Kind::AdClick); }
    void pageClosed() { mark(ReplayEvent::Kind::PageClose); }
    void gamePaused() { mark(ReplayEvent::Kind::GamePaused); }

    // From the frame loop: before the frame's events (the screen may have changed), with the
    // frame's time just before it runs, and once it has run.
    void frameStarting(World& world);
    void frameTime(float realFrameTime);
    void frameDone(World& world);
    // The closing line with the outcome, which is returned.
    std::string end(World& world);
    // Whether a write to `file` failed (then logged as an error).
    bool failed(const std::filesystem::path& file) const { return writer_.failed(file); }
    // The run so far as a replay of its own, between frames: the first file as written up to
    // now (events since the last frame are left to the next) and a closing line with the
    // outcome now, which goes to `outcome`. The recording goes on. Empty when nothing records.
    std::string closedCopy(World& world, std::string& outcome);

    void fingerDown(int fingerId, Vec2 position) override;
    void fingerMove(int fingerId, Vec2 position) override;
    void fingerUp(int fingerId) override;
    void fingerCancel(int fingerId) override;
    void keyPressed(const std::string& name) override;

private:
    // An event of a kind that carries nothing else.
    void mark(ReplayEvent::Kind kind);

    std::vector<std::filesystem::path> files_;
    std::filesystem::path firstOpened_;
    ReplayWriter writer_;
    std::size_t lastFrameEnd_ = 0;  // bytes written up to the end of the last frame's lines
    World* world_ = nullptr;
    Screen screen_;
    double runClock_ = 0;
    int second_ = 0;
    ReplayEvent event_;  // reused: events allocate nothing
};

// Where a window run's replay goes: a new file in $XDG_DATA_HOME/dustup/replays (made if need
// be), named by the time; empty when there is no data folder.
std::filesystem::path newKeptReplay();
// Removes all but the newest `kept` replays of the folder, `current` (the run's own) counted
// among them and never removed. Only regular files named as newKeptReplay names them are
// touched, never through a link, nor in a folder that is a link, nor one another running game is
// still writing; one game prunes at a time (the folder's lock).
void pruneKeptReplays(const std::filesystem::path& folder, int kept, const std::filesystem::path& current = {});

}  // namespace dustup
