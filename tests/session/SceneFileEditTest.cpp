// The editor writes a scene file back with only the moved objects' positions changed: every
// other byte, comments of layout and number spellings included, stays as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session/SceneFileEdit.h"

using namespace dustup;

namespace {

// The entries differ so that a change in spelling or layout shows up as a byte difference: a
// number with a trailing zero, positions of two and of three numbers, an object without a
// position, a nested child and an instance of a template. The tests find their fragments by first
// match, so a new entry that repeats a searched fragment earlier in the text would move the
// expected change to the wrong place.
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

// Each expected text is a copy of the scene with a single fragment replaced, and the whole strings
// are compared, so a stray change anywhere else in the file fails the case too.
TEST(SceneFileEdit, RewritesOnlyTheMovedPositions) {
    struct Case {
        std::vector<PositionEdit> edits;
        // `from` has to occur in the scene: an unmatched fragment gives npos, and `replace` at
        // that position throws instead of reporting a mismatch.
        std::string from, to;  // the one change expected in the text
    };
    // The number of coordinates follows the file: Crate had two and keeps two, while Room had
    // three and keeps its third even when it is 0. Rock has no position, so the member is put in
    // after its first one, with two numbers as z is 0. The float 2.4f has to come out as 2.4
    // without its rounding digits, and negative zero as plain 0.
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

// The edits are given out of file order and change the text's length: Crate's goes from ten
// characters to six, which shifts all that follows by four. Places measured in the original text
// must still be honoured when several edits land in one call.
TEST(SceneFileEdit, SeveralEditsKeepEachOthersPlaces) {
    std::string out, error;
    ASSERT_TRUE(
        rewritePositions(kScene, {{"Room/Lamp", {1, 1, 0}}, {"Crate", {0, 0, 0}}, {"Rock", {2, 2, 0}}}, out, error))
        << error;
    std::string expected = kScene;
    // The first pair spells out its type so that the element type of the list can be deduced; the
    // bare braces after it then convert to the same type.
    for (auto [from, to] : {std::pair<std::string, std::string>{"[0.25, 3]", "[1, 1]"},
                            {"[1.50, -2]", "[0, 0]"},
                            {R"("name": "Rock",)", R"("name": "Rock", "position": [2, 2],)"}})
        expected.replace(expected.find(from), from.size(), to);
    EXPECT_EQ(out, expected);
}

// GunHand is not written under Bandit in the scene text, so the path cannot be resolved there and
// the edit is refused by name, not dropped. Text that does not parse fails as well, with a message
// that begins with the line.
TEST(SceneFileEdit, RefusesAnObjectTheFileDoesNotHoldAndABrokenText) {
    std::string out, error;
    EXPECT_FALSE(rewritePositions(kScene, {{"Bandit/GunHand", {0, 0, 0}}}, out, error));
    EXPECT_EQ(error, "no object 'Bandit/GunHand' in the file");
    EXPECT_FALSE(rewritePositions("{\"objects\": [", {{"Crate", {0, 0, 0}}}, out, error));
    // Searching backwards from position 0 can match only at the very start, so this checks the
    // prefix and leaves the parser's own wording free.
    EXPECT_EQ(error.rfind("line 1: ", 0), 0u) << error;
}

// A path below an instance is cut back to the instance, the nearest object that the file itself
// holds. Room/Lamp keeps its full path because the child is written out in the scene.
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

TEST(SceneFileEdit, WritesMembersAndTakesEntriesOut) {
    struct Case {
        const char* what;
        // An edit names the object by path, then a member and its new value as JSON text. The
        // value goes in as given, so a string would need its own quotes.
        std::vector<ObjectEdit> edits;
        std::string from, to;  // the one change expected in the text
    };
    // Added members go after the object's first member, and two added at one place keep the order
    // of the edits. An entry taken out has to leave a valid list: the first takes the comma and
    // whitespace after it along, the last takes the comma before it, and an only child leaves the
    // brackets. Removing Room also covers Room/Lamp, so the child's edit is skipped although it
    // comes earlier in the list.
    const Case cases[] = {
        {"a rotation added",
         {{"Crate", "rotation", "90"}},
         R"("name": "Crate",)",
         R"("name": "Crate", "rotation": 90,)"},
        {"two members added at one place, in the order given",
         {{"Rock", "rotation", "90"}, {"Rock", "position", "[1, 1]"}},
         R"("name": "Rock",)",
         R"("name": "Rock", "rotation": 90, "position": [1, 1],)"},
        {"a child's member rewritten", {{"Room/Lamp", "position", "[1, 1]"}}, "[0.25, 3]", "[1, 1]"},
        {"the first entry out",
         {{"Crate", "", ""}},
         "{\"name\": \"Crate\", \"position\": [1.50, -2], \"tag\": \"Wall\"},\n  ",
         ""},
        {"the last entry out, with the comma before it",
         {{"Bandit", "", ""}},
         ",\n  {\"instance\": \"templates/enemy.json\", \"name\": \"Bandit\", \"position\": [4, 4]}",
         ""},
        {"an only child out", {{"Room/Lamp", "", ""}}, R"({"name": "Lamp", "position": [0.25, 3]})", ""},
        {"a child's move passed over when its parent goes",
         {{"Room/Lamp", "position", "[9, 9]"}, {"Room", "", ""}},
         "{\"name\": \"Room\", \"position\": [10, 0, 0.5], \"children\": [\n    {\"name\": \"Lamp\", \"position\": "
         "[0.25, "
         "3]}]},\n  ",
         ""},
    };
    for (const Case& c : cases) {
        std::string out, error;
        ASSERT_TRUE(rewriteObjects(kScene, c.edits, out, error)) << c.what << ": " << error;
        std::string expected = kScene;
        // Names the case whose fragment is mistyped; without this stop the `replace` below would
        // throw.
        ASSERT_NE(expected.find(c.from), std::string::npos) << c.what;
        expected.replace(expected.find(c.from), c.from.size(), c.to);
        EXPECT_EQ(out, expected) << c.what;
        // The comparison above only shows that the output matches the handwritten text. Parsing it
        // again also catches an expectation that is itself broken, such as one with a leftover
        // comma.
        JsonValue reread;
        JsonError e;
        EXPECT_TRUE(parseJson(out, reread, e)) << c.what << ": " << e.message;
    }
}

TEST(SceneFileEdit, WritesFieldsWhereTheComponentIsGiven) {
    // Gate's components cover filled fields, no fields member and an empty one. Of Bandit's
    // overrides one names a child object and the other does not, while Lone has no overrides and
    // Empty has an empty list.
    const std::string scene = R"({"objects": [
  {"name": "Gate", "components": [
    {"kind": "Door", "fields": {"open": false}},
    {"kind": "BoxCollider"},
    {"kind": "BoxCollider", "fields": {}}]},
  {"instance": "templates/enemy.json", "name": "Bandit", "overrides": [
    {"object": "GunHand", "kind": "Gun", "fields": {"rate": 2}},
    {"kind": "EnemyHealth", "fields": {"health": 5}}]},
  {"instance": "templates/enemy.json", "name": "Lone"},
  {"instance": "templates/enemy.json", "name": "Empty", "overrides": []}
]}
)";
    struct Case {
        const char* what;
        // A field edit gives the path, the component's kind, an index among the components of that
        // kind, the field and its value as JSON text. The index counts from 0 within the kind, so
        // BoxCollider 1 is Gate's third component.
        std::vector<FieldEdit> edits;
        std::string from, to;
    };
    // Missing containers are created on the way: a bare component gains a fields object, and a
    // second field joins the same one. For an instance the edit goes into its overrides. Bandit's
    // existing Gun override names GunHand, so it does not match an edit of Bandit itself, and a
    // separate entry is appended.
    const Case cases[] = {
        {"a field rewritten", {{"Gate", "Door", 0, "open", "true"}}, R"({"open": false})", R"({"open": true})"},
        {"a field added to the others",
         {{"Gate", "Door", 0, "speed", "2.5"}},
         R"({"open": false})",
         R"({"open": false, "speed": 2.5})"},
        {"two fields given to a component without any",
         {{"Gate", "BoxCollider", 0, "isTrigger", "true"}, {"Gate", "BoxCollider", 0, "size", "[2, 1, 0]"}},
         R"({"kind": "BoxCollider"},)",
         R"({"kind": "BoxCollider", "fields": {"isTrigger": true, "size": [2, 1, 0]}},)"},
        {"the second of a kind",
         {{"Gate", "BoxCollider", 1, "isTrigger", "true"}},
         R"("fields": {}})",
         R"("fields": {"isTrigger": true}})"},
        {"an instance's override of the kind",
         {{"Bandit", "EnemyHealth", 0, "health", "9"}},
         R"({"health": 5})",
         R"({"health": 9})"},
        {"an override added to the instance's",
         {{"Bandit", "Gun", 0, "rate", "4"}},
         R"({"health": 5}}])",
         R"({"health": 5}}, {"kind": "Gun", "fields": {"rate": 4}}])"},
        {"overrides given to an instance without, after its first member",
         {{"Lone", "EnemyHealth", 0, "health", "1"}},
         R"("templates/enemy.json", "name": "Lone")",
         R"("templates/enemy.json", "overrides": [{"kind": "EnemyHealth", "fields": {"health": 1}}], "name": "Lone")"},
        {"an override into an empty list",
         {{"Empty", "EnemyHealth", 0, "health", "1"}},
         R"("overrides": [])",
         R"("overrides": [{"kind": "EnemyHealth", "fields": {"health": 1}}])"},
    };
    for (const Case& c : cases) {
        std::string out, error;
        // Field edits travel in the last argument beside the object edits, which are empty here,
        // so one call can carry both sorts.
        ASSERT_TRUE(rewriteObjects(scene, {}, out, error, c.edits)) << c.what << ": " << error;
        std::string expected = scene;
        ASSERT_NE(expected.find(c.from), std::string::npos) << c.what;
        expected.replace(expected.find(c.from), c.from.size(), c.to);
        EXPECT_EQ(out, expected) << c.what;
    }
    // Gate holds two BoxColliders, so index 2 is one past the end. For an instance any index above
    // 0 is refused, even though Bandit has an override of that kind.
    const std::pair<FieldEdit, const char*> refused[] = {
        {{"Gate", "Sign", 0, "text", "\"x\""}, "Gate: the file gives no Sign there"},
        {{"Gate", "BoxCollider", 2, "isTrigger", "true"}, "Gate: the file gives no BoxCollider there"},
        {{"Bandit", "EnemyHealth", 1, "health", "1"},
         "Bandit: only the first EnemyHealth of a template's object can be written"},
        {{"Nobody", "Door", 0, "open", "true"}, "no object 'Nobody' in the file"},
    };
    for (const auto& [edit, message] : refused) {
        std::string out, error;
        EXPECT_FALSE(rewriteObjects(scene, {}, out, error, {edit})) << message;
        EXPECT_EQ(error, message);
    }
    std::string out, error;
    // Taking Gate out wins over writing its field, and the call still succeeds. Door occurs
    // nowhere else in the scene, so its absence shows that the entry is gone and was not written
    // back.
    ASSERT_TRUE(rewriteObjects(scene, {{"Gate", "", ""}}, out, error, {{"Gate", "Door", 0, "open", "true"}})) << error;
    EXPECT_EQ(out.find("Door"), std::string::npos) << "a field of an object taken out is passed over";
}

TEST(SceneFileEdit, AddsObjectsAtTheEndOfTheList) {
    const std::string coin = R"({"instance": "templates/coin.json", "name": "Coin", "position": [1, 2]})";
    const std::string pot = R"({"instance": "templates/pot.json", "name": "Pot"})";
    struct Case {
        const char* what;
        std::string scene, expected;
    };
    // New entries copy the indentation of the last one, four spaces in the first case, and the
    // closing bracket keeps its own line. In an empty list the first entry follows the bracket
    // directly and the next starts a line without indentation. After an entry on the opening line
    // each addition gets its own line, indented by one space.
    const Case cases[] = {
        {"after the last, as indented", "{\"objects\": [\n    {\"name\": \"A\"},\n    {\"name\": \"B\"}\n]}\n",
         "{\"objects\": [\n    {\"name\": \"A\"},\n    {\"name\": \"B\"},\n    " + coin + ",\n    " + pot + "\n]}\n"},
        {"into an empty list", R"({"objects": []})", R"({"objects": [)" + coin + ",\n" + pot + "]}"},
        {"after one on the same line", R"({"objects": [{"name": "A"}]})",
         R"({"objects": [{"name": "A"},)" + std::string("\n ") + coin + ",\n " + pot + "]}"},
    };
    for (const Case& c : cases) {
        std::string out, error;
        ASSERT_TRUE(appendObjects(c.scene, {coin, pot}, out, error)) << c.what << ": " << error;
        EXPECT_EQ(out, c.expected) << c.what;
    }
    std::string out, error;
    // A single "object" member is no substitute for the "objects" list: the call fails and creates
    // no list.
    EXPECT_FALSE(appendObjects(R"({"object": {"name": "T"}})", {coin}, out, error));
    EXPECT_EQ(error, "the file has no list of objects");
}
