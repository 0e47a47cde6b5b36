// The soak test (`dustup_soak [--content DIR] [--loads N] [--minutes M]`): many scene loads,
// then long play of each level at the headless frame time (a random player walking with the
// joystick and tapping the screen), with the resident size sampled throughout. Fails when it
// grows more than 10 % past what it was after a warm-up, or when the debug log outgrows its cap.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/CurrencyManager.h"
#include "platform/base/Random.h"
#include "platform/ui/Widget.h"
#include "session/GameSession.h"

using namespace dustup;

namespace {

constexpr double kAllowedGrowth = 1.10;

long residentKiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The largest resident size during a warm-up, then the largest after it.
struct Watch {
    const char* what;
    long warm = 0, later = 0;
    void sample(bool warmingUp) {
        long now = residentKiB();
        (warmingUp ? warm : later) = std::max(warmingUp ? warm : later, now);
    }
    bool report() const {
        bool ok = later <= warm * kAllowedGrowth;
        std::printf("soak: %s: %ld KiB after warm-up, at most %ld KiB later (%+.1f %%): %s\n", what, warm, later,
                    100.0 * (static_cast<double>(later) / static_cast<double>(warm) - 1), ok ? "ok" : "GROWS");
        return ok;
    }
};

// A player with no plan: walks the joystick in a new direction every half second, and puts a
// second finger down somewhere on the screen now and then (aiming, and pressing what is there).
class RandomPlayer {
public:
    explicit RandomPlayer(World& world, std::uint32_t seed) : world_(world), random_(seed) {}

    void beforeFrame(int frame) {
        Input& input = world_.input();
        Ref<Joystick> stick = world_.findComponent<Joystick>();
        if (!stick.empty() && frame % 25 == 0) {
            Vec3 c = stick->screenPosition();
            float reach = 0.5f * std::min(stick->size.x, stick->size.y) * stick->handleRange;
            float angle = random_.range(0.0f, 6.2831853f);
            Vec2 to{c.x + std::cos(angle) * reach, c.y + std::sin(angle) * reach};
            if (!input.fingerIsDown(0))
                input.fingerDown(0, {c.x, c.y});
            else
                input.fingerMove(0, to);
        }
        if (frame % 15 == 0) {
            if (input.fingerIsDown(1)) {
                input.fingerUp(1);
            } else {
                const Screen& s = world_.screen();
                input.fingerDown(1, {random_.range(0.0f, static_cast<float>(s.width)),
                                     random_.range(0.0f, static_cast<float>(s.height))});
            }
        }
    }

private:
    World& world_;
    Random random_;
};

// Presses the button at `path` as a tap would, then runs a frame; false when there is none.
bool press(GameSession& session, const std::string& path) {
    Object* o = session.world().find(path);
    Ref<Button> b = o ? o->getComponent<Button>() : Ref<Button>();
    if (b.empty()) return false;
    b->press();
    session.runFrames(1);
    return true;
}

// Into a level the way a player goes: the menu, a character, the level's button. Two loads.
bool enterLevel(GameSession& session, int level) {
    static const char* const kLevelButtons[] = {"", "LevelOneButton", "LevelTwoButton", "LevelThreeButton"};
    session.world().loadSceneNow(0);
    session.runFrames(1);
    bool ok = press(session, "Canvas/MainPanel/PlayButton") && press(session, "Canvas/CharacterPanel/GoodButton") &&
              press(session, "Canvas/CharacterPanel/LevelButton") &&
              press(session, std::string("Canvas/LevelPanel/") + kLevelButtons[level]);
    session.runFrames(1);
    return ok && session.world().sceneIndex() == level;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path content = DUSTUP_CONTENT_DIR;
    int loads = 1000;
    double minutes = 60;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--content")
            content = argv[i + 1];
        else if (a == "--loads")
            loads = std::atoi(argv[i + 1]);
        else if (a == "--minutes")
            minutes = std::atof(argv[i + 1]);
    }
    // Scores the run reports are kept in a folder of its own.
    std::string data = (std::filesystem::temp_directory_path() / "dustup-soak-XXXXXX").string();
    if (!::mkdtemp(data.data())) return 2;
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);

    std::vector<LevelProblem> problems;
    auto session = GameSession::open(content, problems);
    if (!session || !session->readSceneList(problems)) {
        for (const auto& p : problems) std::fprintf(stderr, "%s\n", p.text().c_str());
        return 2;
    }
    World& world = session->world();
    const int scenes = static_cast<int>(session->settings().scenes.size());
    bool ok = true;

    // Scene loads, the menu and a level each time, with a few frames in the level; the first
    // tenth warms up.
    Watch loading{"scene loads"};
    for (int i = 0; i < loads / 2; ++i) {
        int level = 1 + i % (scenes - 1);
        if (!enterLevel(*session, level)) {
            std::fprintf(stderr, "soak: level %d cannot be entered from the menu\n", level);
            return 1;
        }
        session->runFrames(5);
        loading.sample(i < loads / 20);
    }
    ok = loading.report() && ok;

    // Each level for `minutes` of frames; its first twelfth warms up.
    const float frameTime = session->settings().world.headlessFrameTime;
    const int frames = static_cast<int>(std::lround(minutes * 60 / frameTime));
    std::vector<std::string> names;
    for (int level = 1; level < scenes; ++level) names.push_back("level " + std::to_string(level) + " played");
    for (int level = 1; level < scenes; ++level) {
        Watch playing{names[static_cast<std::size_t>(level - 1)].c_str()};
        RandomPlayer player(world, static_cast<std::uint32_t>(level));
        int entries = 0, kills = 0, lastKills = 0;
        for (int f = 0; f < frames; ++f) {
            if (CurrencyManager::instance) {
                int now = CurrencyManager::instance->enemiesKilled;
                if (now > lastKills) kills += now - lastKills;
                lastKills = now;
            }
            // Wherever the taps led (the menu, a lost game), play goes on in the level.
            if (world.sceneIndex() != level) {
                lastKills = 0;
                if (!enterLevel(*session, level)) {
                    std::fprintf(stderr, "soak: level %d cannot be entered from the menu\n", level);
                    return 1;
                }
                ++entries;
            }
            player.beforeFrame(f);
            session->runFrames(1);
            if (f % 500 == 0) playing.sample(f < frames / 12);
            if (world.log().lines().size() > DebugLog::kMaxLines) {
                std::printf("soak: the debug log holds %zu lines\n", world.log().lines().size());
                ok = false;
            }
        }
        std::printf("soak: level %d: %d frames, entered %d times, %d enemies down\n", level, frames, entries, kills);
        ok = playing.report() && ok;
    }
    session.reset();
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    return ok ? 0 : 1;
}
