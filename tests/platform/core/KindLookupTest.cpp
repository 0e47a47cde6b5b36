// Component lookups ask each kind once whether it is a T and keep the answer: kinds derived from
// T, sibling and unrelated kinds, classes with no kind, and reference fields that refuse a
// component of another kind, each asked more than once.
#include <gtest/gtest.h>

#include "platform/core/Kind.h"
#include "platform/media/SpriteRenderer.h"
#include "platform/physics/Collider.h"
#include "support/Harness.h"

using namespace dustup;
using test::Harness;

namespace {

struct Unlisted : Component {};  // no kind registered

struct Keeper : Component {
    Ref<Collider> collider;
};

}  // namespace

DUSTUP_KIND(Keeper) { kind.field("collider", &Keeper::collider); }

TEST(KindLookup, KeepsEachKindsAnswerForEachAskedType) {
    Harness h;
    Object& o = h.object("Crate");
    BoxCollider& box = o.addComponent<BoxCollider>();
    SpriteRenderer& look = o.addComponent<SpriteRenderer>();
    Unlisted& plain = o.addComponent<Unlisted>();
    Object& other = h.object("Ball");
    CircleCollider& circle = other.addComponent<CircleCollider>();

    for (int round = 0; round < 2; ++round) {  // the second round reads the kept answers
        SCOPED_TRACE(round);
        EXPECT_TRUE(isA<Collider>(box));
        EXPECT_TRUE(isA<BoxCollider>(box));
        EXPECT_FALSE(isA<CircleCollider>(box));
        EXPECT_TRUE(isA<Collider>(circle));
        EXPECT_FALSE(isA<BoxCollider>(circle));
        EXPECT_FALSE(isA<Collider>(look));
        EXPECT_TRUE(isA<Unlisted>(plain));
        EXPECT_FALSE(isA<Collider>(plain));

        EXPECT_EQ(o.getComponent<Collider>().get(), &box);
        EXPECT_TRUE(o.getComponent<CircleCollider>().empty());
        EXPECT_EQ(o.getComponent<Unlisted>().get(), &plain);
        EXPECT_EQ(other.getComponentInParent<Collider>().get(), &circle);
    }
}

TEST(KindLookup, AReferenceFieldTakesItsKindAndThoseDerivedFromIt) {
    Harness h;
    Object& o = h.object("Shelf");
    Keeper& keeper = o.addComponent<Keeper>();
    const FieldInfo& field = *Kind::of<Keeper>()->field("collider");
    std::shared_ptr<Component> box = o.addComponent<BoxCollider>().shared_from_this();
    std::shared_ptr<Component> look = o.addComponent<SpriteRenderer>().shared_from_this();

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_FALSE(field.setComponent(field.address(keeper), look));
        EXPECT_FALSE(field.accepts(*look));
        EXPECT_TRUE(field.setComponent(field.address(keeper), box));
        EXPECT_TRUE(field.accepts(*box));
        EXPECT_EQ(keeper.collider.get(), box.get());
        EXPECT_TRUE(field.setComponent(field.address(keeper), nullptr));
        EXPECT_TRUE(keeper.collider.empty());
    }
}
