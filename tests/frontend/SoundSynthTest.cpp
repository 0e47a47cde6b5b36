// Sound parameter files: what they say, how long they last, the samples they make, and the
// mixer's channels (on SDL's silent audio driver).
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "frontend/AudioMixer.h"
#include "frontend/SoundSynth.h"
#include "platform/data/AssetStore.h"
#include "support/Harness.h"

using namespace dustup;

namespace {

// Parses two texts into the same parameters, a swept effect and then a tune, and checks that each
// gives its own length.
TEST(SoundParams, ReadsAnEffectAndATune) {
    SoundParams p;
    std::string error;
    ASSERT_TRUE(
        parseSoundParams("wave saw\nfrequency 880 220  # sweep down\nattack 0.1\nsustain 0.2\ndecay 0.3\n"
                         "vibrato 1 8\nnoise 0.5\n",
                         p, error))
        << error;
    EXPECT_EQ(p.wave, Waveform::Saw);
    EXPECT_FLOAT_EQ(p.startFrequency, 880);
    EXPECT_FLOAT_EQ(p.endFrequency, 220);
    // With no notes the length is attack plus sustain plus decay: 0.1 + 0.2 + 0.3 = 0.6 seconds.
    EXPECT_FLOAT_EQ(p.duration(), 0.6f);

    ASSERT_TRUE(parseSoundParams("tempo 120\ndecay 0.25\nnotes A4 C#5:2 r:0.5 Bb3:0.5\n", p, error)) << error;
    // A note without a colon lasts one beat, so the four entries add up to 1 + 2 + 0.5 + 0.5 = 4
    // beats; the rest r counts as an entry too.
    ASSERT_EQ(p.notes.size(), 4u);
    EXPECT_FLOAT_EQ(p.notes[0].frequency, 440);
    // Pitches are equal-tempered from A4 = 440 Hz: C#5 lies four semitones above, 440 * 2^(4/12) =
    // 554.37, and Bb3 eleven below, 440 * 2^(-11/12) = 233.08.
    EXPECT_NEAR(p.notes[1].frequency, 554.37f, 0.01f);
    EXPECT_FLOAT_EQ(p.notes[2].frequency, 0);
    EXPECT_NEAR(p.notes[3].frequency, 233.08f, 0.01f);
    // Four beats at half a second, and the last note's decay.
    EXPECT_FLOAT_EQ(p.duration(), 2.25f);
}

TEST(SoundParams, RefusesBadTextWithItsLine) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"wave organ\n", "line 1: unknown wave 'organ' (square, sine, triangle, saw, noise)"},
        {"volume 0.5\nloudness 3\n", "line 2: unknown setting 'loudness'"},
        {"attack -1\n", "line 1: attack must not be negative"},
        {"frequency\n", "line 1: frequency needs a number"},
        {"frequency 0\n", "line 1: frequencies must be positive"},
        {"notes C4 H4\n", "line 1: bad note 'H4'"},
        {"notes C4:0\n", "line 1: beats must be positive in note 'C4:0'"},
        {"decay 0.1 0.2\n", "line 1: unexpected '0.2' after decay"},
        {"attack 0\nsustain 0\ndecay 0\n", "line 3: the sound has no length"},
        {"volume 2\n", "line 1: volume, noise and duty lie within 0..1"},
    };
    for (const Case& c : cases) {
        SoundParams p;
        std::string error;
        EXPECT_FALSE(parseSoundParams(c.text, p, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(SoundSynth, MakesAsManySamplesAsTheSoundLastsAndStaysInRange) {
    SoundParams p;
    std::string error;
    ASSERT_TRUE(parseSoundParams("wave square\nvolume 1\nnoise 1\nattack 0\nsustain 0.5\ndecay 0\n", p, error));
    auto samples = synthesise(p, 8000);
    // Half a second at 8000 samples a second is 4000, and one more closes the sound.
    EXPECT_EQ(samples.size(), 4001u);
    int loud = 0;
    // Both signs count, as a square wave swings either way.
    for (auto s : samples) loud += (s > 16000 || s < -16000) ? 1 : 0;
    EXPECT_GT(loud, 1000);  // full volume, not silence

    // The envelope ends at silence and the same text gives the same samples.
    ASSERT_TRUE(parseSoundParams("wave sine\nfrequency 440\nattack 0.01\nsustain 0.01\ndecay 0.1\n", p, error));
    auto a = synthesise(p, 8000), b = synthesise(p, 8000);
    EXPECT_EQ(a, b);
    EXPECT_LT(std::abs(a.back()), 200);
}

TEST(SoundSynth, EveryContentSoundReadsAndTheStoreKnowsItsLength) {
    AssetStore store{DUSTUP_CONTENT_DIR};
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(DUSTUP_CONTENT_DIR) / "sounds")) {
        std::string error;
        auto clip = store.clip("sounds/" + e.path().filename().string(), error);
        ASSERT_TRUE(clip) << error;
        EXPECT_GT(clip->length, 0.0f) << clip->path;
        ++files;
    }
    // Guards the loop above: an empty folder would otherwise pass without a single sound being
    // checked.
    EXPECT_GE(files, 12);

    auto dir = std::filesystem::temp_directory_path() / "dustup-sound-test";
    std::filesystem::create_directories(dir / "sounds");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // store reads it.
    std::ofstream(dir / "sounds" / "bad.sound") << "wave square\nsustain lots\n";
    AssetStore scratch{dir};
    std::string error;
    EXPECT_FALSE(scratch.clip("sounds/bad.sound", error));
    // The store puts the clip's path in front of the parser's own message with its line.
    EXPECT_EQ(error, "sounds/bad.sound: line 2: sustain needs a number");
}

// The mixer on the dummy sound device, playing a test world's sources of the content's sounds.
class AudioMixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before the mixer is made, because SDL reads this variable when its audio
        // starts.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        mixer = std::make_unique<AudioMixer>();
        ASSERT_TRUE(mixer->opened()) << mixer->error();
        h.world().setAudioOutput(mixer.get());
    }
    // The world holds a plain pointer to the mixer. Members are destroyed in reverse order, the
    // mixer before the harness, so the pointer is cleared first.
    void TearDown() override { h.world().setAudioOutput(nullptr); }
    AudioSource& source(const char* name, const char* file) {
        AudioSource& s = h.sound(name);
        std::string error;
        s.clip = store.clip(file, error);
        // An ASSERT cannot be used here, since it returns without a value and this function
        // returns a reference.
        EXPECT_TRUE(s.clip) << error;
        return s;
    }

    test::Harness h;
    AssetStore store{DUSTUP_CONTENT_DIR};
    std::unique_ptr<AudioMixer> mixer;
};

TEST_F(AudioMixerTest, PlayRestartsACueOnItsChannelWhileOtherCuesSoundOn) {
    EXPECT_EQ(mixer->loadedSounds(), 0) << "nothing is synthesised before it plays";
    AudioSource& shot = source("Shot", "sounds/player_death.sound");
    AudioSource& boom = source("Boom", "sounds/explosion.sound");

    shot.play();
    boom.play();
    // Channel -1 asks SDL_mixer how many channels are playing in all.
    EXPECT_EQ(Mix_Playing(-1), 2);
    EXPECT_EQ(mixer->loadedSounds(), 2);
    shot.play();  // cut off and started again, not layered
    // Still the shot and the explosion; a layered second shot would make three.
    EXPECT_EQ(Mix_Playing(-1), 2);
    shot.stop();
    EXPECT_EQ(Mix_Playing(-1), 1);
}

// A tune not made yet waits until a frame has been shown since it was asked for (made at the
// start of the frame after that); one stopped before never starts; a tune already made starts at
// once.
TEST_F(AudioMixerTest, ATuneWaitsUntilAFrameHasBeenShown) {
    AudioSource& tune = source("Tune", "sounds/music_menu.sound");
    AudioSource& other = source("Other", "sounds/music_level1.sound");
    tune.loop = other.loop = true;

    tune.play();
    other.play();
    EXPECT_EQ(Mix_Playing(-1), 0) << "not made in the frame that asked";
    mixer->startWaitingTunes();
    EXPECT_EQ(Mix_Playing(-1), 0) << "nor at the start of the next frame, which is shown first";
    // Stopping between the two calls withdraws a tune that is still waiting; the single loaded
    // sound below shows that it was never even synthesised.
    other.stop();
    mixer->startWaitingTunes();
    EXPECT_EQ(Mix_Playing(-1), 1) << "the waiting tune made and started, the stopped one not";
    EXPECT_EQ(mixer->loadedSounds(), 1);
    tune.stop();
    // No call to startWaitingTunes follows, so the channel counted next was started by play
    // itself.
    tune.play();
    EXPECT_EQ(Mix_Playing(-1), 1) << "a tune made before starts at once";
}

}  // namespace
