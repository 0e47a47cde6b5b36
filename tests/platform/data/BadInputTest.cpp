// Broken and hostile input: the readers refuse it with a message and never crash, hang or
// keep what they should let go.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/base/TextFile.h"
#include "platform/core/World.h"
#include "platform/data/AssetStore.h"
#include "platform/data/JsonText.h"
#include "platform/data/LevelData.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "support/Harness.h"

using namespace dustup;
namespace fs = std::filesystem;

namespace {

// Folds the outcome into one string that a test can compare: empty when the text is accepted,
// otherwise the line, a colon and the message, as in "2: malformed JSON: ...".
std::string parseProblem(const std::string& text) {
    JsonValue v;
    JsonError e;
    if (parseJson(text, v, e)) return "";
    return std::to_string(e.line) + ": " + e.message;
}

// Gives lists within lists: nested(2) is "[[]]". The count must not be negative, as the cast would
// turn it into a huge size.
std::string nested(int levels) {
    return std::string(static_cast<std::size_t>(levels), '[') + std::string(static_cast<std::size_t>(levels), ']');
}

// A folder of its own under the temporary folder, removed at the end.
struct TempDir {
    // The process id keeps test programs running side by side apart. Within one process each
    // TempDir has the same path, so only one may be alive at a time.
    fs::path path = fs::temp_directory_path() / ("dustup-badinput-" + std::to_string(::getpid()));
    TempDir() {
        // A run that was killed leaves its folder behind, and a later process can get the same id,
        // so the folder is emptied before use.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
    void write(const std::string& name, const std::string& text) const {
        // A name may hold folders, as "content/sprites/a.sprite" does, and these are made first
        // because opening a stream does not create them.
        fs::create_directories((path / name).parent_path());
        // The stream is a temporary, so the file is flushed and closed when this statement ends
        // and can be read straight after.
        std::ofstream(path / name, std::ios::binary) << text;
    }
};

}  // namespace

TEST(JsonLimits, TextIsValidUtf8OrRefusedAtItsLine) {
    struct Case {
        const char* text;
        const char* problem;  // "" when accepted
    };
    const Case cases[] = {
        {"\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80\"", ""},
        {"\"\\u00e9\\ud83d\\ude00\"", ""},
        {"[\n\"caf\xe9\"]", "2: malformed JSON: a string that is not valid UTF-8"},       // Latin-1
        {"\"\xc0\xaf\"", "1: malformed JSON: a string that is not valid UTF-8"},          // overlong '/'
        {"\"\xed\xa0\x80\"", "1: malformed JSON: a string that is not valid UTF-8"},      // a surrogate
        {"\"\xf4\x90\x80\x80\"", "1: malformed JSON: a string that is not valid UTF-8"},  // past U+10FFFF
        {"\"\xe2\x82\"", "1: malformed JSON: a string that is not valid UTF-8"},          // cut short
        {"\"\\udc00\"", "1: malformed JSON: a \\u escape of half a surrogate pair"},
        {"\"\\ud800x\"", "1: malformed JSON: a \\u escape starts a surrogate pair that is not completed"},
        {"{\"k\": \xff}", "1: malformed JSON: unexpected byte 0xFF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseProblem(c.text), c.problem) << c.text;
        // parseProblem keeps the value to itself, so the text is parsed again here to look at what
        // was read.
        JsonValue v;
        JsonError e;
        if (parseJson(c.text, v, e)) {
            // The JSON library's dump throws on a string that is not valid UTF-8, so bad bytes let
            // in by the parser would show here.
            EXPECT_NO_THROW(toJson(v).dump()) << "what was read can always be written";
            EXPECT_TRUE(isValidUtf8(v.text));
        }
    }
}

TEST(JsonLimits, NumbersDepthAndSizeAreBounded) {
    // The last number is about the smallest a double can hold. Tiny numbers are accepted, and only
    // those too large are refused, as 1e400 is next.
    EXPECT_EQ(parseProblem("[1e308, -1e308, 5e-324]"), "");
    EXPECT_EQ(parseProblem("[\n1e400]"), "2: malformed JSON: a number beyond the range of numbers");
    // The limit itself is allowed: 64 brackets pass and 65 do not.
    EXPECT_EQ(parseProblem(nested(kJsonMaxDepth)), "");
    EXPECT_EQ(parseProblem(nested(kJsonMaxDepth + 1)), "1: malformed JSON: nested more than 64 levels deep");
    // Far deeper than any stack would take by recursion.
    EXPECT_EQ(parseProblem(nested(1000000)), "1: malformed JSON: nested more than 64 levels deep");

    std::string many = "[0";
    // The list counts as a value too. With a limit of 50000 the text starts with one zero and the
    // loop adds 49998, so 49999 zeros and the list make exactly 50000. One more zero goes over.
    for (std::size_t i = 1; i < kJsonMaxValues - 1; ++i) many += ",0";
    EXPECT_EQ(parseProblem(many + "]"), "");
    EXPECT_EQ(parseProblem(many + ",0]"), "1: malformed JSON: more than 50000 values");
}

TEST(JsonText, NumbersReadAsTheCLibraryReadsThem) {
    // Too small to tell from zero is read (as the nearest it can be), as it always was.
    for (const char* n :
         {"0", "-0", "0.1", "-2.5e3", "1E+2", "123456789012345678901234567890", "5e-324", "2.2250738585072011e-308",
          "1e-400", "-1e-400", "0.00000000000000000000000000000000000000000000000000000000000000000000000000001"}) {
        JsonValue v;
        JsonError e;
        ASSERT_TRUE(parseJson(n, v, e)) << n << ": " << e.message;
        // Compared exactly, not nearly: the parser must round to the very same double as strtod.
        EXPECT_EQ(v.number, std::strtod(n, nullptr)) << n;
        // -0.0 equals 0.0 in the check above, so the sign is compared on its own. It matters for
        // "-0" and for "-1e-400", which shrinks to minus zero.
        EXPECT_EQ(std::signbit(v.number), std::signbit(std::strtod(n, nullptr))) << n;
    }
}

TEST(JsonText, ARepeatedKeyIsReportedAtItsFirstRepeat) {
    // Few keys are compared pair by pair, many are sorted: the same answer either way.
    for (int keys : {3, 40}) {
        std::string text = "{\n";
        for (int i = 0; i < keys; ++i) text += "\"k" + std::to_string(i) + "\": 0,\n";
        text += "\"k1\": 1,\n\"k0\": 2,\n\"k1\": 3}";
        EXPECT_EQ(parseProblem(text), std::to_string(keys + 2) + ": malformed JSON: the key 'k1' appears twice")
            << keys;
    }
}

TEST(JsonLimits, ARepeatedKeyAmongManyIsFoundQuicklyAtItsLine) {
    std::string text = "{\n";
    // 40000 keys stay below the limit of 50000 values, so the repeated key is the problem reported
    // and not the size.
    for (int i = 0; i < 40000; ++i) text += "\"k" + std::to_string(i) + "\": 0,\n";
    text += "\"k17\": 1}";
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(parseProblem(text), "40002: malformed JSON: the key 'k17' appears twice");
    // Comparing each key with all the others would take some 800 million comparisons. The bound is
    // there to catch that kind of growth, not to measure speed.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST(TextFiles, OnlyRegularFilesUpToTheLimitAreRead) {
    TempDir dir;
    std::string text, problem;
    // Exactly the limit is still read, and one byte more, below, is refused.
    dir.write("fits.txt", std::string(kMaxTextFileBytes, 'x'));
    EXPECT_TRUE(readTextFile(dir.path / "fits.txt", text, problem)) << problem;
    EXPECT_EQ(text.size(), kMaxTextFileBytes);

    dir.write("big.txt", std::string(kMaxTextFileBytes + 1, 'x'));
    EXPECT_FALSE(readTextFile(dir.path / "big.txt", text, problem));
    EXPECT_EQ(problem, "larger than 1024 KiB");

    // Opening a pipe to read normally waits until someone opens it to write, so a reader that did
    // not look at the file's type first could hang here. The assertion stops the test if no pipe
    // was made, since the next check would then only meet a missing file.
    ASSERT_EQ(::mkfifo((dir.path / "pipe").c_str(), 0600), 0);
    EXPECT_FALSE(readTextFile(dir.path / "pipe", text, problem)) << "a pipe with no writer must not hold the reader";
    EXPECT_EQ(problem, "not a regular file");
    // This device never reaches an end, so it has to be refused by its type and not by reading up
    // to the limit.
    EXPECT_FALSE(readTextFile("/dev/zero", text, problem));
    EXPECT_EQ(problem, "not a regular file");
    EXPECT_FALSE(readTextFile(dir.path, text, problem));
    EXPECT_EQ(problem, "not a regular file");
    EXPECT_FALSE(readTextFile(dir.path / "none.txt", text, problem));
}

TEST(ContentPaths, LinksAreFollowedAndMustEndInsideTheContentFolder) {
    TempDir dir;
    dir.write("content/sprites/a.sprite", "pixels\n  ..\n");
    dir.write("outside/secret.sprite", "secret words\n");
    // Here the folder is the link: the path "linked/secret.sprite" looks as if it were inside, and
    // only following the link shows that it is not.
    fs::create_directory_symlink(dir.path / "outside", dir.path / "content" / "linked");
    fs::create_symlink(dir.path / "content" / "sprites" / "a.sprite", dir.path / "content" / "alias.sprite");
    fs::create_symlink(dir.path / "outside" / "secret.sprite", dir.path / "content" / "sprites" / "leak.sprite");
    AssetStore assets(dir.path / "content");
    std::string text, error;
    EXPECT_TRUE(assets.read("alias.sprite", "sprite", text, error)) << "a link that stays inside is followed";
    // A folder already read from does not vouch for a link beside the files read.
    EXPECT_TRUE(assets.read("sprites/a.sprite", "sprite", text, error)) << error;
    EXPECT_FALSE(assets.read("sprites/leak.sprite", "sprite", text, error));
    EXPECT_EQ(error, "sprite path 'sprites/leak.sprite' is outside content/");
    // A file that is missing inside the folder gets a different message from one that lies
    // outside.
    EXPECT_FALSE(assets.read("sprites/none.sprite", "sprite", text, error));
    EXPECT_EQ(error, "cannot read sprite 'sprites/none.sprite'");
    EXPECT_FALSE(assets.read("linked/secret.sprite", "sprite", text, error));
    EXPECT_EQ(error, "sprite path 'linked/secret.sprite' is outside content/");
    // This path leads to a file that exists, so the refusal is for where it lies and not because
    // nothing was found.
    EXPECT_FALSE(assets.read("sprites/../../outside/secret.sprite", "sprite", text, error));
    EXPECT_EQ(error, "sprite path 'sprites/../../outside/secret.sprite' is outside content/");
    SpriteRef s = assets.sprite("linked/secret.sprite", error);
    EXPECT_FALSE(s);
    // The outside file holds no sprite, so a reader that opened it could quote its words while
    // complaining. The error must not carry them.
    EXPECT_EQ(error.find("secret words"), std::string::npos) << error;
}

TEST(LevelNumbers, EveryNumberFitsItsFieldOrTheFileIsRefused) {
    AssetStore assets{DUSTUP_CONTENT_DIR};
    struct Case {
        const char* component;
        const char* problem;  // "" when accepted
    };
    // Limits are tried right at the edge where possible: 2147483647 is accepted and one more is
    // refused. 1e30 and 3e38 still fit a float, so it is the field's own range that turns them
    // away. A colour may also be written as text, which the last accepted case shows.
    const Case cases[] = {
        {R"({"kind": "CurrencyManager", "fields": {"currentCoins": 2147483647}})", ""},
        {R"({"kind": "CurrencyManager", "fields": {"currentCoins": 2147483648}})",
         "CurrencyManager.currentCoins: expected a whole number from -2147483648 to 2147483647, got 2147483648"},
        {R"({"kind": "CircleCollider", "fields": {"radius": -0.5}})",
         "CircleCollider.radius: expected a number from 0 to 10000, got -0.5"},
        {R"({"kind": "BoxCollider", "fields": {"size": [1, 1e30]}})",
         "BoxCollider.size: expected [x, y] or [x, y, z] with each number from 0 to 10000, got 1e+30"},
        {R"({"kind": "Rigidbody", "fields": {"mass": 0}})",
         "Rigidbody.mass: expected a number from 0.001 to 1000000, got 0"},
        {R"({"kind": "Rigidbody", "fields": {"linearDrag": -1}})",
         "Rigidbody.linearDrag: expected a number from 0 to 1000000, got -1"},
        {R"({"kind": "Rigidbody", "fields": {"gravityScale": 3e38}})",
         "Rigidbody.gravityScale: expected a number from -1000000 to 1000000, got 3e+38"},
        {R"({"kind": "SpriteRenderer", "fields": {"color": [1, 0.5, 0, 1.5]}})",
         "SpriteRenderer.color: expected [r, g, b] or [r, g, b, a] with each number from 0 to 1, got 1.5"},
        {R"({"kind": "SpriteRenderer", "fields": {"color": "#ff8000"}})", ""},
        {R"({"kind": "Breakables", "fields": {"maxPieces": 1000000}})",
         "Breakables.maxPieces: expected a whole number from 0 to 100, got 1000000"},
    };
    for (const Case& c : cases) {
        // A new loader and an empty problem list for each case keep one case's outcome out of the
        // next.
        LevelLoader levels(assets);
        std::vector<LevelProblem> problems;
        // Wraps the component in the smallest scene that can hold it: one object with one
        // component.
        std::string text = std::string(R"({"objects": [{"name": "Thing", "components": [)") + c.component + "]}]}";
        levels.sceneFromText(text, "t.json", problems);
        // Only the first message is compared; an empty string stands for no problem at all.
        std::string got = problems.empty() ? "" : problems.front().message;
        EXPECT_EQ(got, c.problem) << c.component;
    }
}

TEST(LevelTemplates, ATemplateWhoseObjectsNameItIsLetGoWithTheLoader) {
    TempDir dir;
    // The smoke field names the very file it stands in, so a template that held itself by a
    // counted reference would never be freed.
    dir.write(
        "templates/barrel.json",
        R"({"object": {"name": "Barrel", "components": [{"kind": "OilBarrel", "fields": {"smoke": "templates/barrel.json"}}]}})");
    // Declared outside the block to outlive the loader, and weak so that it does not keep the
    // template alive itself.
    std::weak_ptr<const Template> barrel;
    {
        AssetStore assets(dir.path);
        LevelLoader levels(assets);
        std::vector<LevelProblem> problems;
        TemplateRef t = levels.templateFile("templates/barrel.json", problems);
        ASSERT_TRUE(t && t->root) << (problems.empty() ? "" : problems.front().text());
        barrel = t;
    }
    // The block has ended the local reference, the loader and the store, so anything still holding
    // the template now would be a leak.
    EXPECT_TRUE(barrel.expired());
}

// The fields are set from code, so the ranges checked when a level is read do not apply. Scale
// times radius is 1e6 * 1e4 = 1e10 for the giant, and the wall's height is 1e-30 times NaN, which
// is NaN. The test asks only that the giant's position stays finite, not where it ends up.
TEST(PhysicsGuards, HugeShapesNeverReachBox2dAsInfiniteOrNan) {
    test::Harness h;
    Object& o = h.object("Giant");
    o.transform.setLocalScale({1e6f, 1e6f, 1});
    o.addComponent<Rigidbody>();
    o.addComponent<CircleCollider>().radius = 1e4f;
    Object& wall = h.object("Wall");
    wall.transform.setLocalScale({1e6f, 1e-30f, 1});
    wall.addComponent<BoxCollider>().size = {1e4f, std::nanf(""), 0};
    h.create(o);
    h.create(wall);
    h.frames(3);
    Vec3 p = o.transform.position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}
