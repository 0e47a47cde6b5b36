// Sprites drawn as PNG pictures and sounds recorded as WAV or Ogg files, read headless as in the
// window: good files give their frames and lengths, broken ones a problem that says why.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/data/AssetStore.h"
#include "tools/Check.h"

using namespace dustup;

namespace {

// Shared by the tests here: each opens its own store on this folder, and the check's printed paths
// start with it.
const std::filesystem::path kRoot = std::filesystem::path(DUSTUP_TESTS_DIR) / "content/artist_files";

// Red sits in the lowest byte, so opaque red is 0xFF0000FF. Nothing is masked: a channel above 255
// would spill into its neighbour.
std::uint32_t rgba(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
    return r | (g << 8) | (b << 16) | (a << 24);
}

}  // namespace

TEST(ArtistFiles, APngStripIsCutIntoSquareFramesAsTallAsThePicture) {
    AssetStore assets(kRoot);
    std::string error;
    // With frames 8 pixels square, three of them mean a strip 24 wide: 24 / 8 = 3.
    ASSERT_EQ(assets.spriteFrameCount("sprites/strip.png", error), 3) << error;
    const std::uint32_t inside[] = {rgba(255, 0, 0, 255), rgba(0, 255, 0, 255), rgba(0, 0, 255, 255)};
    for (int f = 0; f < 3; ++f) {
        // The number after the colon picks the frame, counted from 0.
        SpriteRef s = assets.sprite("sprites/strip.png:" + std::to_string(f), error);
        ASSERT_TRUE(s) << error;
        EXPECT_EQ(s->width, 8);
        EXPECT_EQ(s->height, 8);
        EXPECT_EQ(s->pixelsPerUnit, 16);
        // Row 3, column 3 of a frame 8 wide is index 27, away from the transparent edge.
        EXPECT_EQ(s->rgba[3 * 8 + 3], inside[f]) << "frame " << f;
        EXPECT_EQ(s->rgba[0] >> 24, 0u) << "frame " << f << "'s transparent edge";
    }
    // A picture whose width is no whole number of its height is one frame.
    SpriteRef banner = assets.sprite("sprites/banner.png", error);
    ASSERT_TRUE(banner) << error;
    EXPECT_EQ(banner->width, 10);
    EXPECT_EQ(banner->height, 6);
    // 10 is no multiple of 6, so only frame 0 exists and asking for frame 1 must fail.
    EXPECT_FALSE(assets.sprite("sprites/banner.png:1", error));
}

TEST(ArtistFiles, WavAndOggSoundsAreMeasuredAndKeptAsTheirBytes) {
    AssetStore assets(kRoot);
    for (const char* path : {"sounds/blip.wav", "sounds/blip.ogg"}) {
        std::string error;
        AudioClipRef clip = assets.clip(path, error);
        ASSERT_TRUE(clip) << path << ": " << error;
        EXPECT_NEAR(clip->length, 0.25f, 0.001f) << path;
        EXPECT_TRUE(clip->source.empty()) << path;
        // WAV files open with "RIFF" and Ogg files with "OggS", so finding these shows that the
        // file's bytes are kept, not decoded samples.
        EXPECT_EQ(clip->recording.substr(0, 4), std::string(path).ends_with(".wav") ? "RIFF" : "OggS") << path;
    }
}

TEST(ArtistFiles, CheckNamesEveryBrokenPictureAndSoundAndWhy) {
    std::ostringstream out;
    // The result is 1 although seven problems are printed: it tells failure, not a count.
    EXPECT_EQ(runCheck(kRoot, {}, out), 1);
    std::vector<std::string> lines;
    std::istringstream in(out.str());
    // Cuts the content folder and the slash after it from each line. A line shorter than that
    // makes substr throw, which fails the test.
    for (std::string line; std::getline(in, line);) lines.push_back(line.substr(kRoot.generic_string().size() + 1));
    const std::vector<std::string> expected = {
        "sprites/cut.png: broken PNG picture (read beyond end of data)",
        "sprites/huge.png: picture of 5000 x 5000 pixels; at most 2048 on a side",
        "sprites/not_a_picture.png: not a PNG picture (Not a PNG file)",
        "sounds/cut.ogg: not a WAV or Ogg Vorbis sound (Supported file format but file is malformed.)",
        "sounds/not_a_sound.wav: not a WAV or Ogg Vorbis sound (Format not recognised.)",
        "sounds/scrambled.ogg: not a WAV or Ogg Vorbis sound (Supported file format but file is malformed.)",
        "sounds/too_slow.wav: sample rate 4000 Hz; from 8000 to 96000",
    };
    // The whole list is compared, so the order counts, and a complaint about one of the good files
    // would fail the test too.
    EXPECT_EQ(lines, expected) << out.str();
}
