/*
 * Rebuilds a recorded run. openSession makes a session from the header's settings and player
 * files, start enters the scene through the menu, and each playFrame then applies one frame's
 * events, runs it at its recorded time and compares state hashes. Call them in that order, and
 * stop once done() holds, since playFrame and nextFrameTime index the frames without a check.
 * next_ and nextHash_ only move forward, so a player goes through its replay once.
 */
#include "session/ReplayPlayer.h"

#include "interface/UIManager.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/ui/Widget.h"
#include "session/GameSession.h"
#include "session/ReplayState.h"

namespace dustup {

std::unique_ptr<GameSession> ReplayPlayer::openSession(const std::filesystem::path& content, const Replay& replay,
                                                       std::vector<LevelProblem>& problems, std::string& error) {
    const ReplayHeader& h = replay.header;
    auto session = GameSession::open(content, problems, [&](Settings& s) {
        s.world.seed = h.seed;
        s.world.stepLength = h.stepLength;
        s.world.screen = h.settingsScreen;
    });
    // error is not set on this path; open was given problems to report through.
    if (!session) return nullptr;
    // The replay names a scene this content may not have: the replay's fault, not the settings'.
    if (const std::size_t scenes = session->settings().scenes.size();
        static_cast<std::size_t>(h.startScene) >= scenes) {
        // A negative startScene lands here too, because the cast to an unsigned size makes it
        // huge. With 3 scenes, 0 to 2 pass.
        error = "start-scene " + std::to_string(h.startScene) +
                ": this content has no scene with that build index (it has " + std::to_string(scenes) + ")";
        return nullptr;
    }
    error = session->playerFiles().useJson(h.playerSettings, h.playerProgress);
    if (!error.empty()) return nullptr;
    session->applyPlayerSettings();
    return session;
}

bool ReplayPlayer::start(std::vector<LevelProblem>& problems) {
    // openSession set up the world with the settings' screen; this is the one the world really had
    // when recording began. It must be in place before the scene is entered.
    session_.world().screen() = replay_.header.screen;
    return session_.enterThroughMenu(replay_.header.startScene, replay_.header.character, problems);
}

void ReplayPlayer::apply(const ReplayEvent& e) {
    World& world = session_.world();
    World::Scope scope(world);  // a press or a pause runs the game's code of this world
    Input& input = world.input();
    switch (e.kind) {
        case ReplayEvent::Kind::Screen:
            // The safe area is left as it is: a change to it comes as an event of its own.
            world.screen().width = e.screen.width;
            world.screen().height = e.screen.height;
            break;
        case ReplayEvent::Kind::SafeArea:
            world.screen().safe = e.screen.safe;
            break;
        case ReplayEvent::Kind::FingerDown:
            input.fingerDown(e.finger, e.position);
            break;
        case ReplayEvent::Kind::FingerMove:
            input.fingerMove(e.finger, e.position);
            break;
        case ReplayEvent::Kind::FingerUp:
            input.fingerUp(e.finger);
            break;
        case ReplayEvent::Kind::FingerCancel:
            input.fingerCancel(e.finger);
            break;
        case ReplayEvent::Kind::BackKey:
            world.application().pressBackKey();
            break;
        case ReplayEvent::Kind::Press:
            // A button that is not there, off or not interactable means the run has parted
            // already (no tap could press it); the hashes say where.
            if (Object* o = world.find(e.text))
                if (Ref<Button> b = o->getComponent<Button>(); b && b->activeAndEnabled() && b->interactable)
                    b->press();
            break;
        case ReplayEvent::Kind::AdSkip:
            session_.adsService().skip();
            break;
        case ReplayEvent::Kind::AdClick:
            session_.adsService().click();
            break;
        case ReplayEvent::Kind::PageClose:
            session_.gameServices().closeScreen();
            break;
        case ReplayEvent::Kind::Key:
            input.keyPressed(e.text);
            break;
        case ReplayEvent::Kind::GamePaused:
            if (const Ref<UIManager>& ui = UIManager::instance.in(world)) ui->PauseGame();
            break;
    }
}

void ReplayPlayer::playFrame() {
    std::string_view events = replay_.frameEvents(next_);
    while (nextReplayEvent(events, event_)) apply(event_);
    session_.runFrame(replay_.frames[next_].time);
    // The hashes must be in frame order, since the cursor stops at the first entry that belongs to
    // another frame.
    for (; nextHash_ < replay_.hashes.size() && replay_.hashes[nextHash_].frame == next_; ++nextHash_) {
        const ReplayHash& h = replay_.hashes[nextHash_];
        std::uint64_t now = stateHash(session_.world());
        ++compared_;
        // Only the first difference is kept, while compared_ goes on counting. The frame is stored
        // 1-based: index 59 is reported as 60.
        if (now != h.hash && !parting_) parting_ = Parting{h.second, next_ + 1, h.hash, now};
    }
    ++next_;
}

}  // namespace dustup
