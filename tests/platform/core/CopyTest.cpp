// Copies of templates take every plain value through the fields of the kind, and nothing that
// no field describes.
#include <gtest/gtest.h>

#include "platform/core/Kind.h"
#include "support/Harness.h"

using namespace dustup;
using test::Harness;

namespace {

enum class Mood { Calm, Cross, Glum };

// One field of each plain value type, and a member that no field describes.
struct Keepsake : Component {
    bool flag = false;
    int count = 0;
    float weight = 0;
    std::string label;
    Vec3 spot{};
    Color tint{};
    Mood mood = Mood::Calm;
    TemplateRef next;
    std::vector<TemplateRef> more;
    SpriteRef look;
    AudioClipRef cue;
    FontRef font;
    int undescribed = 0;
};

}  // namespace

DUSTUP_KIND(Keepsake) {
    kind.field("flag", &Keepsake::flag)
        .field("count", &Keepsake::count)
        .field("weight", &Keepsake::weight)
        .field("label", &Keepsake::label)
        .field("spot", &Keepsake::spot)
        .field("tint", &Keepsake::tint)
        .enumField("mood", &Keepsake::mood, {"Calm", "Cross", "Glum"})
        .field("next", &Keepsake::next)
        .field("more", &Keepsake::more)
        .field("look", &Keepsake::look)
        .field("cue", &Keepsake::cue)
        .field("font", &Keepsake::font);
}

TEST(Copy, TakesEveryPlainValueThroughTheKindsFieldsAndNothingElse) {
    Harness h;
    auto chest = h.makeTemplate("Chest");
    auto lid = h.makeTemplate("Lid");
    auto look = std::make_shared<Sprite>();
    auto cue = std::make_shared<AudioClip>();
    auto font = std::make_shared<Font>();
    Keepsake& k = chest->root->addComponent<Keepsake>();
    k.flag = true;
    k.count = 7;
    k.weight = 2.5f;
    k.label = "a label longer than a short string's room";
    k.spot = {1, 2, 3};
    k.tint = {0.5f, 0.25f, 0.125f, 0.75f};
    k.mood = Mood::Glum;
    k.next = lid;
    k.more = {lid, nullptr, chest};
    k.look = look;
    k.cue = cue;
    k.font = font;
    k.undescribed = 5;

    Ref<Object> copy = h.world().spawn(*chest, {}, Quat::identity());
    Ref<Keepsake> c = copy->getComponent<Keepsake>();
    ASSERT_NE(c.get(), &k);
    EXPECT_TRUE(c->flag);
    EXPECT_EQ(c->count, 7);
    EXPECT_EQ(c->weight, 2.5f);
    EXPECT_EQ(c->label, k.label);
    EXPECT_EQ(c->spot, (Vec3{1, 2, 3}));
    EXPECT_EQ(c->tint, (Color{0.5f, 0.25f, 0.125f, 0.75f}));
    EXPECT_EQ(c->mood, Mood::Glum);
    EXPECT_EQ(c->next, lid);
    EXPECT_EQ(c->more, (std::vector<TemplateRef>{lid, nullptr, chest}));
    EXPECT_EQ(c->look, look);
    EXPECT_EQ(c->cue, cue);
    EXPECT_EQ(c->font, font);
    EXPECT_EQ(c->undescribed, 0);  // set on the template outside its fields: not copied
    EXPECT_EQ(k.count, 7);         // the template keeps its own
    chest->root->releaseTree();    // the chest's keepsake names the chest: the cycle is let go
}
