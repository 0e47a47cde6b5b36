// The editor writes a scene file back with only the moved objects' positions changed: every
// other byte, comments of layout and number spellings included, stays as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session/SceneFileEdit.h"

using namespace dustup;

namespace {

const std::string kScene = R"({"objects": [
  {"name": "Crate", "position": [1.50, -2], "tag": "Wall"},
  {"name": "Rock",
   "components": [{"kind": "BoxCollider", "fields": {"size": [1, 1]}}]},
  {"name": "Room", "position": [10, 0, 0.5], "children": [
    {"name": "Lamp", "position": [0.25, 3]}]},
  {"instance": "templates/enemy.json", "name": "Bandit", "position": [4, 4]}
]}
)";

}  // namespace

TEST(SceneFileEdit, RewritesOnlyTheMovedPositions) {
    struct Case {
        std::vector<PositionEdit> edits;
        std::string from, to;  // the one change expected in the text
    };
    const Case cases[] = {
        {{{"Crate", {2.5f, -2, 0}}}, R"("position": [1.50, -2])", R"("position": [2.5, -2])"},
        {{{"Room", {11, 0.5f, 0}}}, "[10, 0, 0.5]", "[11, 0.5, 0]"},
        {{{"Room/Lamp", {-0.5f, 2.4f, 0}}}, "[0.25, 3]", "[-0.5, 2.4]"},
        {{{"Rock", {3, 1, 0}}}, R"("name": "Rock",)", R"("name": "Rock", "position": [3, 1],)"},
        {{{"Bandit", {0, -0.0f, 0}}}, R"("position": [4, 4])", R"("position": [0, 0])"},
    };
    for (const Case& c : cases) {
        std::string out, error;
        ASSERT_TRUE(rewritePositions(kScene, c.edits, out, error)) << error;
        std::string expected = kScene;
        expected.replace(expected.find(c.from), c.from.size(), c.to);
        EXPECT_EQ(out, expected) << c.edits[0].path;
    }
}

TEST(SceneFileEdit, SeveralEditsKeepEachOthersPlaces) {
    std::string out, error;
    ASSERT_TRUE(
        rewritePositions(kScene, {{"Room/Lamp", {1, 1, 0}}, {"Crate", {0, 0, 0}}, {"Rock", {2, 2, 0}}}, out, error))
        << error;
    std::string expected = kScene;
    for (auto [from, to] : {std::pair<std::string, std::string>{"[0.25, 3]", "[1, 1]"},
                            {"[1.50, -2]", "[0, 0]"},
                            {R"("name": "Rock",)", R"("name": "Rock", "position": [2, 2],)"}})
        expected.replace(expected.find(from), from.size(), to);
    EXPECT_EQ(out, expected);
}

TEST(SceneFileEdit, RefusesAnObjectTheFileDoesNotHoldAndABrokenText) {
    std::string out, error;
    EXPECT_FALSE(rewritePositions(kScene, {{"Bandit/GunHand", {0, 0, 0}}}, out, error));
    EXPECT_EQ(error, "no object 'Bandit/GunHand' in the file");
    EXPECT_FALSE(rewritePositions("{\"objects\": [", {{"Crate", {0, 0, 0}}}, out, error));
    EXPECT_EQ(error.rfind("line 1: ", 0), 0u) << error;
}

TEST(SceneFileEdit, AnObjectFromATemplateIsEditedThroughItsInstance) {
    JsonValue scene;
    JsonError e;
    ASSERT_TRUE(parseJson(kScene, scene, e));
    struct Case {
        const char* runtime;
        const char* editable;
    };
    const Case cases[] = {
        {"Bandit/GunHand/Pistol", "Bandit"}, {"Room/Lamp", "Room/Lamp"}, {"Crate", "Crate"}, {"Nowhere/Else", ""}};
    for (const Case& c : cases) EXPECT_EQ(editablePath(scene, c.runtime), c.editable) << c.runtime;
}
