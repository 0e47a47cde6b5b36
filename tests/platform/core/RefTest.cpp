// References: alive and empty, destroyed records that stay readable, the stop with a message
// on misuse, copies that point into themselves, and records freed once nothing names them.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include "platform/core/Kind.h"
#include "platform/media/Animator.h"
#include "platform/media/SpriteRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Widget.h"
#include "support/Harness.h"

using namespace dustup;
using test::Harness;

namespace {

// Names another of its kind and objects, as level data does.
struct Pal : Component {
    Ref<Pal> pal;
    Ref<Object> thing;
    // An entry may be empty; the copy test below expects such an entry to keep its place in the
    // list.
    std::vector<Ref<Pal>> crowd;
    std::vector<Ref<Object>> things;
    int score = 0;
};

// A reference of every kind, among plain values (assets and a controller among them).
struct Hoard : Component {
    // Plain values and references alternate, so the test of the sweep would show a reference being
    // skipped, or a plain neighbour being cleared along with one.
    int coins = 0;
    SpriteRef look;
    AnimatorControllerRef moves;
    Ref<Object> thing;
    std::vector<Ref<Object>> things;
    std::string label;
    Ref<Pal> pal;
    std::vector<Ref<Pal>> pals;
    TemplateRef plan;
    std::vector<TemplateRef> plans;
    float weight = 0;
};

}  // namespace

// Each field is listed under its member's own name. The copy test expects these references to be
// redirected and the score carried over.
DUSTUP_KIND(Pal) {
    kind.field("pal", &Pal::pal)
        .field("thing", &Pal::thing)
        .field("crowd", &Pal::crowd)
        .field("things", &Pal::things)
        .field("score", &Pal::score);
}

DUSTUP_KIND(Hoard) {
    kind.field("coins", &Hoard::coins)
        .field("look", &Hoard::look)
        .field("moves", &Hoard::moves)
        .field("thing", &Hoard::thing)
        .field("things", &Hoard::things)
        .field("label", &Hoard::label)
        .field("pal", &Hoard::pal)
        .field("pals", &Hoard::pals)
        .field("plan", &Hoard::plan)
        .field("plans", &Hoard::plans)
        .field("weight", &Hoard::weight);
}

// Destroyed and empty are different states. A reference to a destroyed object turns false but
// still names its record, so empty() stays false and plain fields can be read through it.
TEST(Ref, IsAliveUntilTheObjectIsDestroyedAndKeepsPlainFieldsReadable) {
    Harness h;
    Ref<Pal> none;
    EXPECT_TRUE(none.empty());
    EXPECT_FALSE(none);

    Object& o = h.object("Menu");
    Pal& pal = o.addComponent<Pal>();
    h.create(o);
    Ref<Pal> slot = pal.self<Pal>();
    Ref<Object> objectRef = o.ref();
    slot->score = 2;
    EXPECT_TRUE(slot);
    EXPECT_TRUE(objectRef.alive());

    h.world().destroy(o);
    EXPECT_TRUE(slot);  // until the end of the frame
    h.frames(1);
    EXPECT_FALSE(slot);
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(slot.empty());
    EXPECT_EQ(slot->score, 2);
    // The way from a component back to its object also has to work after destruction, so both
    // records must still be there.
    EXPECT_EQ(slot->object().name, "Menu");
    EXPECT_EQ(objectRef->name, "Menu");
}

using RefDeath = testing::Test;

TEST_F(RefDeath, DereferencingAnEmptyRefStopsNamingTheKind) {
    // In this style the death test runs in a freshly executed copy of the test program instead of
    // a bare fork, which matters once other threads may exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Ref<Rigidbody> rb;
    // Both the exit code and the text on standard error are checked. The reference names no
    // object, so the kind is all the message can give.
    EXPECT_EXIT(rb->setVelocity({1, 0, 0}), ::testing::ExitedWithCode(70), "empty reference to a Rigidbody");
}

TEST_F(RefDeath, UsingAMissingComponentStopsNamingTheKindAndTheObject) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The scene is built inside the statement, so it exists only in the child process that dies.
    // The lookup itself may come back with nothing; the stop is expected when the result is used,
    // and its message gives the path from the top-level object down, here 'Player/Gun'.
    EXPECT_DEATH(
        {
            Harness h;
            Object& player = h.object("Player");
            Object& gun = h.object("Gun", &player);
            h.create(player);
            gun.getComponent<Rigidbody>()->setVelocity({1, 0, 0});
        },
        "no Rigidbody on 'Player/Gun'");
    // A search through the children also covers the object itself, so the message says "on
    // 'Player' or below" instead of naming a single place.
    EXPECT_DEATH(
        {
            Harness h;
            Object& player = h.object("Player");
            h.create(player);
            player.getComponentInChildren<SpriteRenderer>()->setAlpha(0);
        },
        "no SpriteRenderer on 'Player' or below");
}

// Spawning has to tell two sorts of reference apart. One to an object or component inside the
// template must lead to its counterpart in the copy, while one to anything outside must stay as it
// is.
TEST(Ref, ACopyPointsIntoItselfAndKeepsOutsideReferences) {
    Harness h;
    Object& outside = h.object("Outside");
    h.create(outside);
    auto t = h.makeTemplate("Enemy");
    Object& gun = t->root->newChild("Gun");
    Pal& rootPal = t->root->addComponent<Pal>();
    Pal& gunPal = gun.addComponent<Pal>();
    rootPal.pal = gunPal.self<Pal>();
    rootPal.thing = gun.ref();
    rootPal.crowd = {gunPal.self<Pal>(), Ref<Pal>()};
    // One list mixes an outside object, a child and the root itself, so every entry has to be
    // decided on its own and the order kept.
    rootPal.things = {outside.ref(), gun.ref(), t->root->ref()};
    gunPal.thing = outside.ref();
    gunPal.score = 9;

    Ref<Object> copy = h.world().spawn(*t, {1, 2, 0}, Quat::aboutZ(90));
    Ref<Pal> copyPal = copy->getComponent<Pal>();
    Object* copyGun = copy->find("Gun");
    ASSERT_NE(copyGun, nullptr);
    // Addresses are compared, not values: a reference still leading to the template's Gun would
    // read the same fields and look right.
    EXPECT_EQ(copyPal->pal.get(), copyGun->getComponent<Pal>().get());
    EXPECT_EQ(copyPal->thing.get(), copyGun);
    ASSERT_EQ(copyPal->crowd.size(), 2u);
    EXPECT_EQ(copyPal->crowd[0].get(), copyGun->getComponent<Pal>().get());
    EXPECT_TRUE(copyPal->crowd[1].empty());
    ASSERT_EQ(copyPal->things.size(), 3u);
    EXPECT_EQ(copyPal->things[0].get(), &outside);
    EXPECT_EQ(copyPal->things[1].get(), copyGun);
    EXPECT_EQ(copyPal->things[2].get(), copy.get());
    EXPECT_EQ(copyGun->getComponent<Pal>()->thing.get(), &outside);
    EXPECT_EQ(copyGun->getComponent<Pal>()->score, 9);
    EXPECT_FLOAT_EQ(copy->transform.position().y, 2);
    EXPECT_NEAR(copy->transform.rotation().angleZ(), 90, 1e-3);
}

TEST(Ref, ARecordIsFreedOnceNothingNamesIt) {
    Harness h;
    Object& o = h.object("Shot");
    Pal& pal = o.addComponent<Pal>();
    h.create(o);
    // Weak pointers watch the two records without keeping them alive, so the strong reference in
    // the slot is the one under test.
    std::weak_ptr<Component> component = pal.shared_from_this();
    std::weak_ptr<Object> object = o.shared_from_this();
    Ref<Pal> slot = pal.self<Pal>();
    h.world().destroy(o);
    h.frames(1);
    EXPECT_FALSE(component.expired());  // the slot still names it
    // The slot is the last holder, so letting go frees the component and its object at once. The
    // plain references o and pal dangle from here on and must not be used.
    slot = nullptr;
    EXPECT_TRUE(component.expired());
    EXPECT_TRUE(object.expired());
}

// A reference keeps its record in memory, so two records naming each other would hold each other
// forever. The destruction at the end of the frame has to empty their reference fields to break
// the ring.
TEST(Ref, DestroyedRecordsNamingEachOtherAreFreed) {
    Harness h;
    Object& a = h.object("Room");
    Object& b = h.object("Door");
    Pal& room = a.addComponent<Pal>();
    Pal& door = b.addComponent<Pal>();
    room.pal = door.self<Pal>();
    room.crowd = {door.self<Pal>()};
    door.pal = room.self<Pal>();
    door.thing = a.ref();
    h.create(a);
    h.create(b);
    std::weak_ptr<Component> roomRecord = room.shared_from_this(), doorRecord = door.shared_from_this();
    Ref<Pal> roomSlot = room.self<Pal>();
    roomSlot->score = 4;
    h.world().destroy(a);
    h.world().destroy(b);
    h.frames(1);
    EXPECT_EQ(roomSlot->score, 4);  // plain fields stay; references are dropped
    EXPECT_TRUE(roomSlot->pal.empty());
    // With the ring broken, this slot is all that holds the room, and nothing holds the door any
    // more.
    roomSlot = nullptr;
    EXPECT_TRUE(roomRecord.expired());
    EXPECT_TRUE(doorRecord.expired());
}

TEST(Ref, TheSweepDropsEveryReferenceOfADestroyedRecordAndKeepsItsPlainValues) {
    Harness h;
    Object& keep = h.object("Keep");
    // This object is never destroyed, so references to it can only become empty because their
    // holder was swept, not because their target went away.
    Object& other = h.object("Other");
    Pal& pal = other.addComponent<Pal>();
    Hoard& hoard = keep.addComponent<Hoard>();
    // Switched off, the button never joins the scene, so it does not empty its actions itself.
    Object& shelf = h.object("Shelf", &keep);
    shelf.setActive(false);
    Button& button = shelf.addComponent<Button>();
    hoard.coins = 3;
    hoard.label = "chest";
    hoard.weight = 1.5f;
    auto look = std::make_shared<Sprite>();
    auto moves = std::make_shared<AnimatorController>();
    hoard.look = look;
    hoard.moves = moves;
    hoard.thing = other.ref();
    hoard.things = {other.ref()};
    hoard.pal = pal.self<Pal>();
    hoard.pals = {pal.self<Pal>()};
    // emplace_back returns the new element, so the single field and the list hold the same
    // template.
    hoard.plan = hoard.plans.emplace_back(h.makeTemplate("Plan"));
    button.onClick.push_back({pal.self<Component>(), "", nullptr, 0});
    h.create(keep);
    h.create(other);
    Ref<Hoard> slot = hoard.self<Hoard>();
    Ref<Button> buttonSlot = button.self<Button>();

    h.world().destroy(keep);
    h.frames(1);
    EXPECT_TRUE(slot->thing.empty());
    EXPECT_TRUE(slot->things.empty());
    EXPECT_TRUE(slot->pal.empty());
    EXPECT_TRUE(slot->pals.empty());
    EXPECT_EQ(slot->plan, nullptr);
    EXPECT_TRUE(slot->plans.empty());
    EXPECT_TRUE(buttonSlot->onClick.empty());  // a value of a type above core, emptied as it says
    EXPECT_EQ(slot->coins, 3);
    EXPECT_EQ(slot->label, "chest");
    EXPECT_EQ(slot->weight, 1.5f);
    // Assets are shared pointers as well, yet they count as plain values and must survive the
    // sweep.
    EXPECT_EQ(slot->look, look);
    EXPECT_EQ(slot->moves, moves);
    EXPECT_TRUE(pal.self<Pal>());  // what it named lives on
}

TEST(Ref, AThousandSpawnAndDestroyCyclesLeaveNothingBehind) {
    Harness h;
    h.camera();
    auto t = h.makeTemplate("Shot");
    t->root->addComponent<Pal>();
    t->root->addComponent<Rigidbody>();
    t->root->addComponent<BoxCollider>();
    auto sprite = std::make_shared<Sprite>();
    sprite->width = sprite->height = 8;
    t->root->addComponent<SpriteRenderer>().sprite = sprite;
    h.frames(1);
    // The count is taken after a first frame, so whatever the scene holds before the shots is part
    // of the baseline.
    std::size_t roots = h.world().roots().size();
    std::vector<std::weak_ptr<Object>> spawned;
    for (int i = 0; i < 1000; ++i) {
        Ref<Object> shot = h.world().spawn(*t, {static_cast<float>(i % 7), 0, 0}, {});
        spawned.push_back(shot.shared());
        // Delays run through 0, 0.02 and 0.04 s, so shots of neighbouring rounds overlap and are
        // removed in different frames.
        h.world().destroy(*shot, 0.02f * static_cast<float>(i % 3));
        h.frames(1);
    }
    // Five frames of 0.02 s make 0.1 s, longer than the longest delay, so the last shots are gone
    // as well.
    h.frames(5);
    EXPECT_EQ(h.world().roots().size(), roots);
    EXPECT_TRUE(h.world().spriteRenderers().empty());
    EXPECT_EQ(h.world().physics().box2d().GetBodyCount(), 0);
    // ASSERT ends the test at the first leaked record instead of reporting up to a thousand of
    // them.
    for (const auto& w : spawned) ASSERT_TRUE(w.expired());
}
