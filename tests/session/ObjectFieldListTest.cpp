// The scene editor's field list shows a running object's components and fields from the kind
// registry and turns what is typed into a field's new value: numbers, names, vectors and paths
// as the level data writes them, a switch turned with one key, text that is no value refused.
#include <gtest/gtest.h>

#include "platform/core/Object.h"
#include "platform/media/SpriteRenderer.h"
#include "session/GameSession.h"
#include "session/ObjectFieldList.h"
#include "session/RunningScope.h"

using namespace dustup;

namespace {

// Opens level one and shows the character Good in the list. The helpers work the list as its user
// would, by moving the choice, pressing Enter and typing.
class ObjectFieldListTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<LevelProblem> problems;
        session = GameSession::open(DUSTUP_CONTENT_DIR, problems);
        ASSERT_TRUE(session);
        ASSERT_TRUE(session->enterThroughMenu(1, 1, problems));
        good = session->world().find("Good");
        ASSERT_TRUE(good);
        fields.show(good, "Good");
    }

    // Chooses the row of `field` under the header `kind`; false when there is none.
    bool chooseField(const std::string& kind, const std::string& field) {
        const auto& lines = fields.lines();
        bool under = false;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // A line without the two-space indent is a component's header. It switches the search
            // on or off, so a field of the same name under another component is not taken.
            if (lines[i].rfind("  ", 0) != 0) under = lines[i] == kind;
            // The colon is part of the match, so a field whose name merely begins with the one
            // wanted is passed over.
            if (under && lines[i].rfind("  " + field + ": ", 0) == 0) {
                // The list takes a distance and not a row: from row 3 to row 10 it is given 7. The
                // row is read back afterwards in case the choice did not land there.
                fields.choose(static_cast<int>(i) - fields.chosen());
                return fields.chosen() == static_cast<int>(i);
            }
        }
        return false;
    }

    // Enter, the old value erased, `text` typed, Enter.
    std::optional<FieldChange> typeInto(const std::string& kind, const std::string& field, const std::string& text) {
        EXPECT_TRUE(chooseField(kind, field)) << kind << "." << field;
        // The first Enter only opens the value for typing and so returns no change; the one at the
        // end returns the change, or nothing if the text is no value.
        EXPECT_FALSE(fields.enter());
        EXPECT_TRUE(fields.typing());
        while (!fields.typed().empty()) fields.erase();
        fields.type(text);
        return fields.enter();
    }

    std::unique_ptr<GameSession> session;
    // Owned by the session's world, so it is valid only as long as that scene is loaded.
    Object* good = nullptr;
    ObjectFieldList fields;
};

}  // namespace

TEST_F(ObjectFieldListTest, TypedValuesBecomeTheFieldsValues) {
    struct Case {
        const char* kind;
        const char* field;
        const char* typed;
        const char* written;  // the value's JSON text
        const char* shown;    // the line's value once taken
    };
    // What is written keeps the typed form, while what is shown comes from the field: 7.50 reads
    // back as 7.5, and [2, 1] gains a third part of 0. Names and paths are typed bare and get
    // their quotes in the JSON text.
    const Case cases[] = {
        {"PlayerMove", "moveSpeed", "7.50", "7.50", "7.5"},
        {"SpriteRenderer", "sortingOrder", "3", "3", "3"},
        {"SpriteRenderer", "tileLayout", "Scatter", "\"Scatter\"", "\"Scatter\""},
        {"SpriteRenderer", "tileSize", "[2, 1]", "[2, 1]", "[2, 1, 0]"},
        {"SpriteRenderer", "sprite", "sprites/good.sprite:1", "\"sprites/good.sprite:1\"", "\"sprites/good.sprite:1\""},
    };
    RunningScope scope(*session);
    for (const Case& c : cases) {
        std::optional<FieldChange> change = typeInto(c.kind, c.field, c.typed);
        ASSERT_TRUE(change) << c.field;
        EXPECT_FALSE(fields.typing());
        EXPECT_EQ(change->path, "Good");
        EXPECT_EQ(change->kind, c.kind);
        EXPECT_EQ(change->field, c.field);
        EXPECT_EQ(change->value, c.written);
        // An empty string means the change was applied; otherwise it holds the reason for the
        // refusal.
        EXPECT_EQ(applyFieldChange(*good, *change, scope), "") << c.field;
        // Reads the object's values again, so the line compared below shows that the change
        // reached the component. The chosen row has to stay the same.
        fields.refresh();
        EXPECT_EQ(fields.lines()[static_cast<std::size_t>(fields.chosen())],
                  std::string("  ") + c.field + ": " + c.shown);
    }
}

TEST_F(ObjectFieldListTest, ASwitchTurnsAtOnceAndWhatIsNoValueIsRefused) {
    auto renderer = good->getComponent<SpriteRenderer>();
    ASSERT_TRUE(chooseField("SpriteRenderer", "flipX"));
    std::optional<FieldChange> turned = fields.enter();
    ASSERT_TRUE(turned);
    // Enter hands back a change without applying it, so flipX still has its old value here and the
    // change must hold the opposite.
    EXPECT_EQ(turned->value, renderer->flipX ? "false" : "true");
    EXPECT_FALSE(fields.typing());

    ASSERT_TRUE(chooseField("PlayerMove", "moveSpeed"));
    fields.enter();
    const std::string shown = fields.typed();
    ASSERT_FALSE(shown.empty());
    fields.erase();
    fields.type("9");
    // Erasing takes off the last character and keeps the rest: a shown 7.5 would become 7.9.
    EXPECT_EQ(fields.typed(), shown.substr(0, shown.size() - 1) + "9") << "a Backspace first amends the value";
    fields.cancel();
    fields.enter();
    // Only the first character typed after Enter replaces the old value; the second is added to
    // it, which gives 42.
    fields.type("4");
    fields.type("2");
    EXPECT_EQ(fields.typed(), "42") << "typing first replaces the value";
    fields.cancel();

    EXPECT_FALSE(typeInto("PlayerMove", "moveSpeed", "fast")) << "a word is no number";
    EXPECT_TRUE(fields.typing()) << "still typing, to mend it";
    fields.cancel();
    EXPECT_FALSE(fields.typing());

    RunningScope scope(*session);
    // The text is a proper vector, so Enter accepts it. The range is checked only when the change
    // is applied.
    std::optional<FieldChange> far = typeInto("SpriteRenderer", "tileSize", "[5000, 1]");
    ASSERT_TRUE(far);
    EXPECT_NE(applyFieldChange(*good, *far, scope), "") << "past the field's range";
    // Good does have a SpriteRenderer with a flipX, as the start of this test shows, so it is the
    // 1 in the third place that finds no match.
    const FieldChange nowhere{"Good", "SpriteRenderer", 1, "flipX", "true"};
    EXPECT_EQ(applyFieldChange(*good, nowhere, scope), "no SpriteRenderer.flipX on Good");
}
