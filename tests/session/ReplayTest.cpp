// Replays: a headless run recorded through the recorder the window uses, played again and
// checked; a run that parts is named at its first second; broken, foreign and other programs'
// files each get one line; the window's kept replays stay three.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>

#include "interface/UIManager.h"
#include "session/GameSession.h"
#include "session/ReplayFile.h"
#include "session/ReplayRecorder.h"
#include "support/Shell.h"
#include "tools/ReplayCommand.h"

using namespace dustup;
namespace fs = std::filesystem;

namespace {

// Sixty of these make one second of the replay's check, so the 400 frames recorded below hold six
// full seconds and a rest of 40 frames.
constexpr float kFrame = 1.0f / 60.0f;

// Reads the bytes as they are, since the tests compare and cut the text at exact positions.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeAll(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

struct Played {
    // Stays -1 until the command has returned its own code.
    int code = -1;
    std::string out, err;
};

// Runs the command in this process with both streams caught. The options are taken by value, so
// filling in the file leaves the caller's copy alone.
Played replay(const fs::path& file, ReplayOptions o = {}) {
    o.file = file.string();
    std::ostringstream out, err;
    Played p;
    p.code = replayCommand(DUSTUP_CONTENT_DIR, o, out, err);
    p.out = out.str();
    p.err = err.str();
    return p;
}

Played check(const fs::path& file) {
    ReplayOptions o;
    o.check = true;
    return replay(file, o);
}

// The replay's text with another start scene in its header.
std::string withStartScene(std::string text, int scene) {
    const std::size_t at = text.find("\nstart-scene ") + 1;
    return text.replace(at, text.find('\n', at) - at, "start-scene " + std::to_string(scene));
}

// Counts line ends, so a message counts as one line only if it is closed by a newline.
int lineCount(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

class Replays : public ::testing::Test {
protected:
    void SetUp() override {
        // Tests run side by side: each has a folder of its own.
        dir_ = fs::path(::testing::TempDir()) /
               ("dustup-replays-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "scores");
    }

    // Into level one through the menu with taps, as the window's mouse gives them, then the
    // character walks right and shoots, and the window pauses the game as its focus goes; the
    // window's frame loop calls the recorder as here.
    // `afterFrame` runs between frames, after each frame's end. Returns the recorded outcome.
    std::string record(const fs::path& file,
                       const std::function<void(ReplayRecorder&, World&, int frame)>& afterFrame = {}) {
        std::vector<LevelProblem> problems;
        auto session = GameSession::open(DUSTUP_CONTENT_DIR, problems);
        EXPECT_TRUE(session);
        session->keepScoresIn(dir_ / "scores");
        World& world = session->world();
        ReplayRecorder recorder({file});
        EXPECT_TRUE(recorder.begin(*session));
        session->start();
        struct Tap {
            int frame;
            Vec2 at;
        };
        // Play, Good, Choose level, Level one (screen pixels, y up).
        const Tap taps[] = {{20, {640, 400}}, {40, {340, 390}}, {60, {640, 240}}, {80, {640, 470}}};
        for (int frame = 1; frame <= 400; ++frame) {
            recorder.frameStarting(world);
            Input& input = world.input();
            for (const Tap& t : taps) {
                if (frame == t.frame) input.fingerDown(1000, t.at);
                if (frame == t.frame + 1) input.fingerUp(1000);
            }
            if (frame == 120) input.fingerDown(1001, {170, 170});
            if (frame > 120 && frame < 300) input.fingerMove(1001, {170.0f + static_cast<float>(frame % 3) * 20, 170});
            if (frame == 200) input.fingerDown(1003, {900, 500});
            if (frame == 260) input.fingerUp(1003);
            if (frame == 300) input.fingerUp(1001);
            if (frame == 10) input.keyPressed("Left Shift");
            if (frame == 330) {
                recorder.gamePaused();
                UIManager::instance->PauseGame();
            }
            recorder.frameTime(kFrame);
            session->runFrame(kFrame);
            recorder.frameDone(world);
            if (afterFrame) afterFrame(recorder, world, frame);
        }
        EXPECT_EQ(world.sceneIndex(), 1) << "the taps reached level one";
        return recorder.end(world);
    }

    fs::path dir_;
};

TEST_F(Replays, ARecordedRunPlaysAgainWithEveryHashMatchingAndTheSameOutcome) {
    fs::path file = dir_ / "run.replay";
    std::string outcome = record(file);
    std::string text = readAll(file);
    // Searching backwards from position 0 can match only at the very start, so this tests a
    // prefix.
    EXPECT_EQ(text.rfind("dustup-replay 1\nversion " DUSTUP_VERSION "\n", 0), 0u) << text.substr(0, 80);
    EXPECT_NE(text.find("\nd 1000 640 400\nf "), std::string::npos) << "a finger event precedes its frame";
    EXPECT_NE(text.find("\nn Left Shift\nf "), std::string::npos) << "a key passed on to the game";
    EXPECT_NE(text.find("\nend " + outcome + "\n"), std::string::npos);

    Played p = check(file);
    EXPECT_EQ(p.code, 0) << p.out << p.err;
    EXPECT_EQ(p.err, "");
    // 400 frames at 60 a second are 6.67 s, and only full seconds are checked.
    EXPECT_EQ(p.out, "outcome: " + outcome + "\ncheck: 6 of 6 seconds match\n");
}

// As the web page's "Save replay" makes it: a copy between frames, after a finger already told
// for the next frame.
TEST_F(Replays, ACopyClosedMidRunPlaysAsTheRunUpToItsLastFrame) {
    fs::path file = dir_ / "run.replay", copy = dir_ / "copy.replay";
    std::string copied, copiedOutcome;
    std::string outcome = record(file, [&](ReplayRecorder& r, World& world, int frame) {
        if (frame == 250) {
            world.input().fingerDown(7, {600, 300});
            copied = r.closedCopy(world, copiedOutcome);
            writeAll(copy, copied);
        }
        if (frame == 251) world.input().fingerUp(7);
    });
    EXPECT_EQ(copiedOutcome.rfind("scene 1, ", 0), 0u) << copiedOutcome;
    EXPECT_NE(copiedOutcome, outcome) << "the run went on after the copy";
    const std::string closing = "end " + copiedOutcome + "\n";
    ASSERT_GT(copied.size(), closing.size());
    EXPECT_EQ(copied.substr(copied.size() - closing.size()), closing);
    std::string whole = readAll(file);
    EXPECT_EQ(whole.rfind(copied.substr(0, copied.size() - closing.size()), 0), 0u)
        << "the copy is the run's beginning";
    EXPECT_EQ(copied.find("\nd 7 "), std::string::npos) << "the next frame's finger is not in the copy";
    EXPECT_NE(whole.find("\nd 7 600 300\n", copied.size() - closing.size() - 1), std::string::npos)
        << "but it is in the run's, after";

    Played p = check(copy);
    EXPECT_EQ(p.code, 0) << p.out << p.err;
    EXPECT_EQ(p.out, "outcome: " + copiedOutcome + "\ncheck: 4 of 4 seconds match\n");
    p = check(file);
    EXPECT_EQ(p.code, 0) << p.out << p.err;
    EXPECT_EQ(p.out, "outcome: " + outcome + "\ncheck: 6 of 6 seconds match\n");
}

// A phone's notch: the page tells the game its safe area, the anchored Pause button moves in
// from the edge, and a tap there pauses the level. The replay places the button as the run did.
TEST_F(Replays, TheSafeAreaIsRecordedAndPlacesTheButtonsAsInTheRun) {
    fs::path file = dir_ / "run.replay";
    Vec2 pause;
    float pauseWithoutSafeArea = 0;
    record(file, [&](ReplayRecorder&, World& world, int frame) {
        Object* button = world.find("Canvas/PauseButton");
        if (frame == 100) pauseWithoutSafeArea = button->transform.position().x;
        if (frame == 101) world.screen().safe = {.left = 0, .top = 30, .right = 150, .bottom = 0};
        if (frame == 310) {
            pause = {button->transform.position().x, button->transform.position().y};
            world.input().fingerDown(9, pause);
        }
        if (frame == 311) world.input().fingerUp(9);
        if (frame == 320) EXPECT_EQ(world.time().timeScale(), 0) << "the tap in the safe area paused the level";
    });
    EXPECT_EQ(pause.x, pauseWithoutSafeArea - 150) << "the Pause button keeps clear of the notch";
    std::string text = readAll(file);
    const auto at = text.find("\na 0 30 150 0\n");
    ASSERT_NE(at, std::string::npos);
    Played p = check(file);
    EXPECT_EQ(p.code, 0) << p.out << p.err;
    EXPECT_NE(p.out.find("check: 6 of 6 seconds match"), std::string::npos) << p.out;

    // Without the safe area the buttons stand elsewhere from the second that follows it.
    text.erase(at, 13);
    writeAll(file, text);
    p = check(file);
    EXPECT_EQ(p.code, 1) << p.out;
    EXPECT_NE(p.out.find("check: parts at second 2 (frame 120)"), std::string::npos) << p.out;
}

TEST_F(Replays, CheckNamesTheFirstSecondWhereTheReplayParts) {
    fs::path file = dir_ / "run.replay";
    record(file);
    std::string text = readAll(file);
    // Aim the shooting finger elsewhere: it goes down in frame 200, in the run's fourth second.
    auto at = text.find("d 1003 900 500\n");
    ASSERT_NE(at, std::string::npos);
    // Both texts are 15 characters long with the newline, so the lines around them stay whole.
    text.replace(at, 15, "d 1003 300 100\n");
    writeAll(file, text);
    Played p = check(file);
    EXPECT_EQ(p.code, 1);
    // The change comes in frame 200, but hashes are compared at the end of a second: frames 181 to
    // 240 are the fourth, so it is named at frame 240.
    EXPECT_NE(p.out.find("check: parts at second 4 (frame 240)"), std::string::npos) << p.out;

    // A frame time a little longer from frame 70 on parts at the second that holds it.
    record(file);
    text = readAll(file);
    std::size_t pos = 0;
    // Each pass moves to the start of the next "f" line, the added 1 stepping over the newline.
    // After 70 passes the position is at the line of frame 70.
    for (int frame = 0; frame < 70; ++frame) pos = text.find("\nf ", pos) + 1;
    text.replace(pos, text.find('\n', pos) - pos, "f 0.0177");
    writeAll(file, text);
    p = check(file);
    EXPECT_EQ(p.code, 1);
    // A frame normally takes 0.0167 s, so the clock runs about a millisecond ahead. Frame 70 lies
    // in the second made of frames 61 to 120.
    EXPECT_NE(p.out.find("check: parts at second 2 (frame 120)"), std::string::npos) << p.out;

    // Without the window's pause in frame 330 the game runs on.
    record(file);
    text = readAll(file);
    at = text.find("\nz\n");
    ASSERT_NE(at, std::string::npos);
    // Takes out a newline and the "z" and leaves the second newline to end the line before.
    text.erase(at, 2);
    writeAll(file, text);
    p = check(file);
    EXPECT_EQ(p.code, 1);
    EXPECT_NE(p.out.find("check: parts at second 6 (frame 360)"), std::string::npos) << p.out;
}

TEST_F(Replays, BrokenAndForeignFilesGiveOneLineEach) {
    fs::path good = dir_ / "good.replay";
    std::string outcome = record(good);
    const std::string text = readAll(good);
    const std::size_t body = text.find("begin\n") + 6;
    const std::size_t endLine = text.find("\nend ") + 1;
    std::string torn = text;
    torn.replace(torn.find("\nf ", body + 400) + 1, 1, "\x01\x02\xff");
    struct Case {
        const char* name;
        std::string contents;
        int code;
        const char* line;  // the one line on standard error holds this
    };
    const Case cases[] = {
        {"empty", "", 2, "empty file, not a replay"},
        {"a picture", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), 2, "not a dustup replay (binary data)"},
        {"a scenario", "{\"start\": 0, \"steps\": []}\n", 2,
         "not a dustup replay (it begins with '{\"start\": 0, \"steps\": []}')"},
        {"a later format", "dustup-replay 2\nversion 9\n", 2, "a replay of format '2', this program reads format 1"},
        {"cut in its header", text.substr(0, 60), 2, "truncated: the header ends before its 'begin' line"},
        {"a torn header", text.substr(0, 16) + "sed 5\n" + text.substr(16), 2,
         "line 2: torn header, cannot read 'sed 5'"},
        {"a torn frame", torn, 2, ": torn, cannot read '"},
        {"a line after its end", text + "f 0.1\n", 2, "torn, 'f 0.1' after the closing line"},
        {"a start scene this content lacks", withStartScene(text, 9), 2,
         "start-scene 9: this content has no scene with that build index (it has 4)"},
        {"cut in a frame", text.substr(0, endLine - 5), 0, "without its closing line (the run stopped there)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path file = dir_ / "broken.replay";
        writeAll(file, c.contents);
        Played p = check(file);
        EXPECT_EQ(p.code, c.code) << p.err;
        EXPECT_EQ(lineCount(p.err), 1) << p.err;
        EXPECT_EQ(p.err.rfind("dustup: " + file.string() + ": ", 0), 0u) << p.err;
        EXPECT_NE(p.err.find(c.line), std::string::npos) << p.err;
        if (c.code == 0) {
            EXPECT_NE(p.out.find("seconds match"), std::string::npos) << "a crash's replay plays";
        }
    }
    EXPECT_EQ(check(dir_ / "missing.replay").err, "dustup: " + (dir_ / "missing.replay").string() + ": no such file\n");
    EXPECT_EQ(check(dir_).err, "dustup: " + dir_.string() + ": a folder, not a replay\n");
}

// A replay is a file players send each other: one from anyone is read within its limits, each
// case refused with one line before its first frame.
TEST_F(Replays, AReplayPastItsLimitsIsRefusedWithTheLimit) {
    const std::string header =
        "dustup-replay 1\nversion 1\ncontent 0000000000000000\nseed 1\nstep 0.02\nsettings-screen 1280 720\n"
        "screen 1280 720\nstart-scene 0\ncharacter 1\nplayer-settings {}\nplayer-progress {}\nbegin\n";
    const auto withStep = [&](const char* step) {
        std::string h = header;
        return h.replace(h.find("step 0.02"), 9, step);
    };
    const auto repeated = [](const std::string& line, std::size_t times) {
        std::string out;
        for (std::size_t i = 0; i < times; ++i) out += line;
        return out;
    };
    std::string fingers;
    for (int i = 0; i < 21; ++i) fingers += "d " + std::to_string(i) + " 1 1\n";
    struct Case {
        const char* name;
        std::string contents;
        const char* line;  // the one line on standard error holds this
    };
    const Case cases[] = {
        {"a step far too short", withStep("step 1e-30"), "line 5: torn header, cannot read 'step 1e-30'"},
        {"a step too short", withStep("step 1e-6"), "line 5: torn header, cannot read 'step 1e-6'"},
        {"a step far too long", withStep("step 3.4e38"), "line 5: torn header, cannot read 'step 3.4e38'"},
        {"a finger far away", header + "d 1 1e30 5\nf 0.016\n", "line 13: torn, cannot read 'd 1 1e30 5'"},
        {"a key name that is not UTF-8", header + "n \xff\xfe\nf 0.016\n",
         "line 13: a key's name that is not valid UTF-8"},
        {"a long key name", header + "n " + std::string(65, 'k') + "\nf 0.016\n",
         "line 13: a key's name longer than 64 bytes"},
        {"a long button path", header + "p " + std::string(1025, 'a') + "\nf 0.016\n",
         "line 13: a button's path longer than 1024 bytes"},
        {"too many fingers down", header + fingers + "f 0.016\n", "line 33: more than 20 fingers down at once"},
        {"too many events in a frame", header + repeated("b\n", 1001) + "f 0.016\n",
         "line 1013: more than 1000 events before one frame"},
        {"too many frames", header + repeated("f 0\n", 10'000'001), "line 10000013: more than 10000000 frames"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path file = dir_ / "limits.replay";
        writeAll(file, c.contents);
        Played p = check(file);
        EXPECT_EQ(p.code, 2) << p.err;
        EXPECT_EQ(lineCount(p.err), 1) << p.err;
        EXPECT_NE(p.err.find(c.line), std::string::npos) << p.err;
    }
    // The same fingers lifted in between stay within the limit.
    std::string lifted;
    for (int i = 0; i < 21; ++i) lifted += "d " + std::to_string(i) + " 1 1\nu " + std::to_string(i) + "\n";
    Replay read;
    std::string error, warning;
    writeAll(dir_ / "lifted.replay", header + lifted + "f 0.016\nend x\n");
    EXPECT_TRUE(readReplay(dir_ / "lifted.replay", read, error, warning)) << error;
}

TEST_F(Replays, OnlyRegularFilesAreReadAndNeverWaitedFor) {
    fs::path fifo = dir_ / "pipe.replay";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    Played p = check(fifo);  // a pipe with no writer would block an ordinary open for ever
    EXPECT_EQ(p.code, 2);
    EXPECT_EQ(p.err, "dustup: " + fifo.string() + ": cannot be read: not a regular file\n");
    p = check("/dev/zero");
    EXPECT_EQ(p.code, 2);
    EXPECT_EQ(p.err, "dustup: /dev/zero: cannot be read: not a regular file\n");
}

// The encoded events of a replay take at most twice its event lines, whatever the lines.
TEST_F(Replays, AReplayInMemoryTakesAtMostTwiceItsFile) {
    fs::path file = dir_ / "run.replay";
    record(file);
    const std::string text = readAll(file);
    Replay read;
    std::string error, warning;
    ASSERT_TRUE(readReplay(file, read, error, warning)) << error;
    const std::size_t body = text.size() - (text.find("begin\n") + 6);
    EXPECT_LE(read.events.size() + read.frames.size() * sizeof(ReplayFrame) + read.hashes.size() * sizeof(ReplayHash),
              2 * body);
    std::string_view events = read.frameEvents(0);
    ReplayEvent e;
    std::size_t decoded = 0;
    for (std::size_t f = 0; f < read.frames.size(); ++f)
        for (events = read.frameEvents(f); nextReplayEvent(events, e);) ++decoded;
    EXPECT_EQ(decoded, static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) - 12 - read.frames.size() -
                           read.hashes.size() - 1)
        << "every event line decodes to one event";
}

// As scenarios do: a press reaches only a button a tap could press; the pause panel's menu
// button while the game runs (the panel off) does nothing.
TEST_F(Replays, APressOnAButtonThatIsOffDoesNothing) {
    fs::path file = dir_ / "run.replay";
    record(file);
    std::string text = readAll(file);
    std::size_t at = 0;
    for (int i = 0; i < 200; ++i) at = text.find("\nf ", at + 1);
    text.insert(at + 1, "p Canvas/PausePanel/MenuButton\n");
    writeAll(file, text);
    Played p = check(file);
    EXPECT_EQ(p.code, 0) << p.out << p.err;
    EXPECT_NE(p.out.find("check: 6 of 6 seconds match"), std::string::npos) << p.out;
}

// A replay file that cannot be written (a full disk) is named as failed; the others go on.
TEST_F(Replays, AReplayWriteThatFailsIsNamedAndTheOtherFilesGoOn) {
    std::vector<LevelProblem> problems;
    auto session = GameSession::open(DUSTUP_CONTENT_DIR, problems);
    ASSERT_TRUE(session);
    session->keepScoresIn(dir_ / "scores");
    const fs::path good = dir_ / "good.replay", full = "/dev/full";
    ReplayRecorder recorder({full, good});
    ASSERT_TRUE(recorder.begin(*session));
    session->start();
    for (int frame = 0; frame < 90; ++frame) {
        recorder.frameStarting(session->world());
        recorder.frameTime(kFrame);
        session->runFrame(kFrame);
        recorder.frameDone(session->world());
    }
    recorder.end(session->world());
    EXPECT_TRUE(recorder.failed(full));
    EXPECT_FALSE(recorder.failed(good));
    Played p = check(good);
    EXPECT_EQ(p.code, 0) << p.err;
    EXPECT_NE(p.out.find("check: 1 of 1 seconds match"), std::string::npos) << p.out;
}

TEST_F(Replays, AnotherVersionOrOtherContentIsRefusedUnlessForced) {
    fs::path file = dir_ / "run.replay";
    record(file);
    const std::string text = readAll(file);
    std::string other = text;
    other.replace(other.find("version " DUSTUP_VERSION), 8 + std::strlen(DUSTUP_VERSION), "version 0.9.0");
    writeAll(file, other);
    Played p = check(file);
    EXPECT_EQ(p.code, 2);
    EXPECT_EQ(lineCount(p.err), 1) << p.err;
    EXPECT_NE(p.err.find("refused, it was recorded by dustup 0.9.0, this is dustup " DUSTUP_VERSION), std::string::npos)
        << p.err;
    EXPECT_NE(p.err.find("--force"), std::string::npos);

    other = text;
    auto content = other.find("content ") + 8;
    other.replace(content, 16, "0123456789abcdef");
    writeAll(file, other);
    p = check(file);
    EXPECT_EQ(p.code, 2);
    EXPECT_NE(p.err.find("refused, it was recorded with other content (0123456789abcdef, "), std::string::npos)
        << p.err;

    ReplayOptions forced;
    forced.check = true;
    forced.force = true;
    p = replay(file, forced);
    EXPECT_EQ(p.code, 0) << p.out << p.err;
    EXPECT_NE(p.err.find("played as --force asks"), std::string::npos) << p.err;
    EXPECT_NE(p.out.find("check: 6 of 6 seconds match"), std::string::npos) << p.out;
}

TEST_F(Replays, ShotTakesThePictureOfTheFrameAsked) {
    fs::path file = dir_ / "run.replay";
    record(file);
    ReplayOptions o;
    // The last menu tap is in frame 80, so by frame 150 the level is on screen.
    o.shot = 150;
    o.out = (dir_ / "frame.png").string();
    Played p = replay(file, o);
    EXPECT_EQ(p.code, 0) << p.err;
    EXPECT_NE(p.out.find("outcome: scene 1,"), std::string::npos) << "frame 150 is in level one: " << p.out;
    EXPECT_GT(fs::file_size(o.out), 1000u);

    o.check = true;
    p = replay(file, o);
    EXPECT_EQ(p.code, 0) << p.err;
    // Frame 150 is 2.5 s into the run, so two full seconds are checked and four of the six
    // recorded ones are left.
    EXPECT_NE(p.out.find("check: the 2 seconds played match; the replay stopped at frame 150, before the other 4\n"),
              std::string::npos)
        << p.out;

    // One past the last of the 400 recorded frames.
    o.shot = 401;
    p = replay(file, o);
    EXPECT_EQ(p.code, 2);
    EXPECT_NE(p.err.find("holds 400 frames, no frame 401"), std::string::npos) << p.err;
}

// A replay played again keeps the scores it reports in memory: killed at any moment (a
// timeout), it leaves nothing in the temporary folder.
TEST_F(Replays, AReplayKilledAtAnyMomentLeavesNothingInTheTemporaryFolder) {
    fs::path good = dir_ / "good.replay";
    record(good);
    const fs::path tmp = dir_ / "tmp";
    for (const char* after : {"0.05", "0.1", "0.2", "0.4", "0.8", "30"}) {
        SCOPED_TRACE(after);
        fs::remove_all(tmp);
        fs::create_directories(tmp);
        dustup::test::runShell("TMPDIR=" + tmp.string() + " timeout -s KILL " + after + " " DUSTUP_BINARY " replay " +
                               good.string() + " >/dev/null 2>&1");
        EXPECT_TRUE(fs::is_empty(tmp));
    }
}

TEST_F(Replays, TheKeptFolderHoldsTheNewestThree) {
    fs::path folder = dir_ / "kept";
    fs::create_directories(folder);
    // Written out of order, so what is kept has to follow from the names and not from the order of
    // writing. The name with the earlier day goes. The text file is not a replay, so it is neither
    // counted towards the three nor removed.
    for (const char* name : {"20261224-100000-1.replay", "20261224-090000-7.replay", "20261224-110000-2.replay",
                             "20261223-230000-5.replay", "notes.txt"})
        writeAll(folder / name, "x");
    pruneKeptReplays(folder, 3);
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(folder)) left.push_back(e.path().filename().string());
    // A directory is listed in no particular order, so the names are sorted before they are
    // compared.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"20261224-090000-7.replay", "20261224-100000-1.replay",
                                              "20261224-110000-2.replay", "notes.txt"}));
}

}  // namespace

namespace {

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

// Pruning touches only the game's own replays: never the current run's (even when its clock
// makes it the oldest), never a file through a link, nothing in a folder that is a link.
TEST_F(Replays, PruningTouchesOnlyTheGamesOwnReplays) {
    const fs::path folder = dir_ / "kept", theirs = dir_ / "downloads";
    fs::create_directories(folder);
    fs::create_directories(theirs);
    writeAll(theirs / "20200101-000000-1.replay", "x");
    for (const char* name : {"20261224-100000-1.replay", "20261224-110000-2.replay", "20261224-120000-3.replay",
                             "20261224-130000-4.replay", "my-best.replay"})
        writeAll(folder / name, "x");
    writeAll(folder / "20200101-000000-9.replay", "x");  // the current run's, its clock behind
    fs::create_symlink(theirs / "20200101-000000-1.replay", folder / "20200101-000000-5.replay");
    pruneKeptReplays(folder, 3, folder / "20200101-000000-9.replay");
    EXPECT_EQ(namesIn(folder),
              (std::vector<std::string>{"20200101-000000-5.replay", "20200101-000000-9.replay",
                                        "20261224-120000-3.replay", "20261224-130000-4.replay", "my-best.replay"}));

    const fs::path linked = dir_ / "linked";
    fs::create_directory_symlink(theirs, linked);
    writeAll(theirs / "20200102-000000-1.replay", "x");
    writeAll(theirs / "20200103-000000-1.replay", "x");
    pruneKeptReplays(linked, 1);
    EXPECT_EQ(namesIn(theirs).size(), 3u) << "nothing removed through a linked folder";
}

// Two games at once on one replays folder: the one that prunes passes over the replay the other
// is still writing, however old its name, and removes it once that game has closed it.
TEST_F(Replays, PruningPassesOverAReplayAnotherGameIsStillWriting) {
    const fs::path folder = dir_ / "kept";
    fs::create_directories(folder);
    for (const char* name : {"20261224-100000-1.replay", "20261224-110000-2.replay", "20261224-120000-3.replay",
                             "20261224-130000-4.replay"})
        writeAll(folder / name, "x");
    {
        ReplayWriter other;
        std::string error;
        ASSERT_TRUE(other.open(folder / "20200101-000000-8.replay", error)) << error;
        pruneKeptReplays(folder, 2, folder / "20261224-130000-4.replay");
        EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"20200101-000000-8.replay", "20261224-120000-3.replay",
                                                             "20261224-130000-4.replay"}));
    }
    pruneKeptReplays(folder, 2, folder / "20261224-130000-4.replay");
    EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"20261224-120000-3.replay", "20261224-130000-4.replay"}));
}
