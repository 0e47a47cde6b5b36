#include "tools/ReplayCommand.h"

#include <SDL.h>
#include <stdlib.h>

#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>

#include "frontend/PlayCommand.h"
#include "frontend/Screenshot.h"
#include "frontend/ServiceScreens.h"
#include "frontend/Window.h"
#include "platform/base/Fatal.h"
#include "platform/services/NetworkGameServices.h"
#include "session/GameSession.h"
#include "session/ReplayFile.h"
#include "session/ReplayPlayer.h"
#include "session/ReplayState.h"
#include "tools/ReplayDriver.h"

namespace dustup {

namespace fs = std::filesystem;

namespace {

constexpr double kServicesWait = 15;  // seconds a headless frame waits at most for the services' answers

// The replay's text up to the end of its first `frames` frames (with the hash lines that follow
// the last): the run as far as it has been played, which is what proves a score submitted then.
std::string replayPrefix(const std::string& text, std::size_t frames) {
    std::size_t at = 0, seen = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size() - 1) + 1;
        const bool frameLine = text.compare(at, 2, "f ") == 0, hashLine = text.compare(at, 2, "h ") == 0;
        if (seen >= frames && !hashLine) return text.substr(0, at);
        if (frameLine) ++seen;
        at = end;
    }
    return text;
}

// With a services server: the run signs in there, and a score it submits goes with the replay
// played so far (the frame running included). False when the replay's text cannot be read.
bool useServer(GameSession& session, const ReplayPlayer& player, const ReplayOptions& o, std::string& text) {
    if (o.servicesUrl.empty()) return true;
    std::ifstream in(o.file, std::ios::binary);
    std::ostringstream read;
    read << in.rdbuf();
    if (!in) return false;
    text = read.str();
    session.useServer(o.servicesUrl).setReplaySource([&text, &player] {
        return replayPrefix(text, player.played() + 1);
    });
    return true;
}

// What makes a replay another run's than this program's on this content; empty when nothing.
std::string differences(const ReplayHeader& h, const fs::path& content) {
    // Both differences can be named in one sentence, so the second part is worded by whether the
    // first has left any text.
    std::string text;
    if (h.version != DUSTUP_VERSION)
        text = "it was recorded by dustup " + h.version + ", this is dustup " + DUSTUP_VERSION;
    std::uint64_t here = contentHash(content);
    if (h.contentHash != here)
        text += (text.empty() ? "it was recorded with other content" : " and with other content") + std::string(" (") +
                hexHash(h.contentHash) + ", " + content.string() + " is " + hexHash(here) + ")";
    return text;
}

// Plays the replay headless; with a picture asked for, draws every frame up to it.
int playHeadless(GameSession& session, ReplayPlayer& player, const ReplayOptions& o, std::ostream& err) {
    std::unique_ptr<OffscreenCanvas> canvas;
    std::unique_ptr<ServiceScreens> screens;
    World& world = session.world();
    if (o.shot) {
        const Screen& s = world.screen();
        canvas = std::make_unique<OffscreenCanvas>(ViewFit::exact(s.width, s.height), &session.assets());
        if (!canvas->ok()) {
            err << "dustup: cannot make an offscreen picture: " << SDL_GetError() << "\n";
            return 1;
        }
        screens = std::make_unique<ServiceScreens>(&session.adsService(), &session.gameServices());
        canvas->renderer().serviceScreens = screens.get();
        world.drawHook = [&] { canvas->draw(world); };
    }
    while (!player.done() && !(o.shot && player.played() >= static_cast<std::size_t>(*o.shot))) {
        player.playFrame();
        // As in a scripted run: what a frame asked of the services is answered before the next.
        if (NetworkGameServices* services = session.networkServices()) services->finish(kServicesWait);
    }
    world.drawHook = nullptr;
    if (!o.shot) return 0;
    std::string error;
    if (!canvas->savePng(o.out, error)) {
        err << "dustup: cannot save " << o.out << ": " << error << "\n";
        return 1;
    }
    return 0;
}

// The replay read, and accepted for this content and version (or forced); 0 when it can be
// played, else the exit code, having said why on `err`.
int readAccepted(const fs::path& content, const ReplayOptions& o, Replay& replay, std::ostream& err) {
    std::string error, warning;
    if (!readReplay(o.file, replay, error, warning)) {
        err << "dustup: " << o.file << ": " << error << "\n";
        return 2;
    }
    if (std::string differs = differences(replay.header, content); !differs.empty()) {
        // Forcing lets the run go on but still says what differs, since a parting may come from
        // that.
        if (!o.force) {
            err << "dustup: " << o.file << ": refused, " << differs << " (--force plays it all the same)\n";
            return 2;
        }
        err << "dustup: " << o.file << ": " << differs << "; played as --force asks\n";
    }
    if (!warning.empty()) err << "dustup: " << o.file << ": " << warning << "\n";
    // Settled before a session is opened. It also lets playHeadless cast the number to size_t and
    // count on reaching that frame; a replay without frames has no valid number.
    if (o.shot && (*o.shot < 1 || static_cast<std::size_t>(*o.shot) > replay.frames.size())) {
        err << "dustup: " << o.file << ": holds " << replay.frames.size() << " frames, no frame " << *o.shot << "\n";
        return 2;
    }
    return 0;
}

// Plays the replay in the window or headless; `started` is false when its first scene did not load.
int play(GameSession& session, ReplayPlayer& player, const Replay& replay, const ReplayOptions& o,
         std::vector<LevelProblem>& problems, bool& started, std::ostream& err) {
    started = true;
    if (!o.window) {
        started = player.start(problems);
        // A first scene that fails gives 0 here; the caller tells it from success by `started`.
        return started ? playHeadless(session, player, o, err) : 0;
    }
    ReplayDriver driver(player);
    WindowOptions w;
    w.width = replay.header.screen.width;
    w.height = replay.header.screen.height;
    w.driver = &driver;
    ServiceScreens screens(&session.adsService(), &session.gameServices());
    // The first scene is entered from the callback handed to runWindow, not before the call. When
    // it does not load, the application is told to quit, and `started` carries the reason back.
    return runWindow(session.world(), session.assets(), screens, w, [&] {
        started = player.start(problems);
        if (!started) session.world().application().quit();
    });
}

// What --check found: 0 when every second played matches (and the outcome, once it ends).
int reportCheck(const ReplayPlayer& player, const Replay& replay, World& world, std::ostream& out) {
    if (const auto& p = player.parting()) {
        out << "check: parts at second " << p->second << " (frame " << p->frame << "): recorded "
            << hexHash(p->recorded) << ", replayed " << hexHash(p->replayed) << "\n";
        return 1;
    }
    if (!player.done()) {
        out << "check: the " << player.hashesCompared() << " seconds played match; the replay stopped at frame "
            << player.played() << ", before the other "
            << replay.hashes.size() - static_cast<std::size_t>(player.hashesCompared()) << "\n";
        return 0;
    }
    if (replay.outcome && *replay.outcome != describeOutcome(world)) {
        out << "check: every hash matches, but the recorded outcome was: " << *replay.outcome << "\n";
        return 1;
    }
    out << "check: " << player.hashesCompared() << " of " << replay.hashes.size() << " seconds match\n";
    return 0;
}

}  // namespace

int replayCommand(const fs::path& content, const ReplayOptions& o, std::ostream& out, std::ostream& err) {
    Replay replay;
    if (int refused = readAccepted(content, o, replay, err)) return refused;

    std::vector<LevelProblem> problems;
    std::string error;
    auto session = ReplayPlayer::openSession(content, replay, problems, error);
    printProblems(problems);
    if (!session) {
        if (!error.empty()) err << "dustup: " << o.file << ": " << error << "\n";
        return 2;
    }
    // The player's own scores stay as they are, and nothing is left on disk however the run ends.
    session->keepScoresIn({}, /*inMemory=*/true);
    setFatalNote("while replaying " + o.file);
    ReplayPlayer player(replay, *session);
    std::string text;
    if (!useServer(*session, player, o, text)) {
        err << "dustup: " << o.file << ": cannot be read again for the services\n";
        return 2;
    }
    bool started = true;
    int code = play(*session, player, replay, o, problems, started, err);
    if (NetworkGameServices* services = session->networkServices()) services->finish(kServicesWait);
    setFatalNote({});
    printProblems(problems);
    if (!started) return 2;
    if (code != 0) return code;

    out << "outcome: " << describeOutcome(session->world()) << "\n";
    return o.check ? reportCheck(player, replay, session->world(), out) : 0;
}

}  // namespace dustup
