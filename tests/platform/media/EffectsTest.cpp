// One-shot effects kept without objects: which templates play so, and that such an effect plays,
// moves its particles and ends frame by frame as an object spawned from its template does.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/World.h"
#include "platform/media/AudioSource.h"
#include "platform/media/Effects.h"
#include "platform/media/ParticleSystem.h"
#include "platform/media/SpriteRenderer.h"
#include "support/Harness.h"

using namespace dustup;
using test::Harness;
using test::Probe;

namespace {

// A burst as the game's content makes them: a splash sprite and a one-shot particle system that
// removes its object when done.
std::shared_ptr<Template> burst(Harness& h, bool withSprite = true) {
    auto t = h.makeTemplate("Burst");
    if (withSprite) t->root->addComponent<SpriteRenderer>().sprite = test::unitSprite();
    auto& ps = test::oneShotParticles(*t->root);
    // Emitting for 0.1 s at 60 a second gives about six particles. Each lives 0.3 s, so the last
    // are gone about 0.4 s after the start, or 20 frames of 0.02 s. The frame counts in the tests
    // below rest on these numbers.
    ps.duration = 0.1f;
    ps.startLifetime = 0.3f;
    ps.emissionRate = 60;
    return t;
}

// The template must have a particle system, as the result is dereferenced unchecked. Changes made
// through it reach the effects played afterwards.
ParticleSystem& particlesOf(const Template& t) { return *t.root->getComponent<ParticleSystem>(); }

int rootsNamed(Harness& h, const std::string& name) {
    int n = 0;
    // Adds 1 for each match. A root already destroyed can still be in the list, so it is left out.
    for (const auto& r : h.world().roots()) n += r->name == name && !r->isDestroyed();
    return n;
}

}  // namespace

TEST(Effects, OnlyALoneOneShotParticleSystemWithAtMostASpritePlaysWithoutAnObject) {
    // change gets the harness as well as the template, because adding a child needs the world to
    // make it. sprite defaults to true, so only the case without a sprite spells it out.
    struct Case {
        const char* what;
        std::function<void(Harness&, Template&)> change;
        bool record;
        bool sprite = true;
    };
    // The first two cases play as records. Each of the others starts from the same burst and
    // changes one thing, so a failure points to the one condition named in what.
    const Case cases[] = {
        {"a sprite and particles", [](Harness&, Template&) {}, true},
        {"particles alone", [](Harness&, Template&) {}, true, false},
        {"looping", [](Harness&, Template& t) { particlesOf(t).looping = true; }, false},
        {"kept when done", [](Harness&, Template& t) { particlesOf(t).destroyWhenDone = false; }, false},
        {"not playing on creation", [](Harness&, Template& t) { particlesOf(t).playOnCreate = false; }, false},
        {"a switched-off part", [](Harness&, Template& t) { particlesOf(t).setEnabled(false); }, false},
        {"a switched-off object", [](Harness&, Template& t) { t.root->setActive(false); }, false},
        {"a sound beside", [](Harness&, Template& t) { t.root->addComponent<AudioSource>(); }, false},
        {"a second particle system", [](Harness&, Template& t) { t.root->addComponent<ParticleSystem>(); }, false},
        {"a tiled sprite",
         [](Harness&, Template& t) {
             t.root->getComponent<SpriteRenderer>()->tileSize = {2, 2, 0};
         },
         false},
        {"a child", [](Harness& h, Template& t) { h.world().newObject("Spark", t.root.get()); }, false},
    };
    for (const Case& c : cases) {
        Harness h;
        auto t = burst(h, c.sprite);
        c.change(h, *t);
        EXPECT_EQ(Effects::playsAsRecord(*t), c.record) << c.what;
        // playEffect takes one of two ways: it keeps a record in the world's effects or spawns an
        // object. The two counts below are checked together so that an effect can neither play
        // twice nor get lost.
        playEffect(h.world(), t, {1, 2, 0}, Quat::identity());
        EXPECT_EQ(h.world().effects().playing().size(), c.record ? 1u : 0u) << c.what;
        EXPECT_EQ(rootsNamed(h, "Burst"), c.record ? 0 : 1) << c.what;
    }
}

// The record and a copy of the same template, begun at the same moment of a frame, hold the same
// particles (ages and count) every frame, and end in the same frame.
TEST(Effects, ARecordPlaysAndEndsFrameByFrameAsItsObjectWould) {
    // A particle system begun in the middle of a frame may or may not still advance in that frame,
    // so the match is checked for each of these starting points.
    for (const char* moment : {"between frames", "step", "frame"}) {
        Harness h;
        auto t = burst(h);
        Ref<Object> copy;
        auto begin = [&] {
            copy = h.world().spawn(t, {1, 2, 0}, Quat::identity());
            playEffect(h.world(), t, {-1, 2, 0}, Quat::identity());
        };
        Probe& starter = h.probed("Starter");
        // Begins once only: copy is empty until the first spawn and stays non-empty after its
        // object has gone, so the hook does not start a second pair.
        starter.hook = [&](Probe&, std::string_view m) {
            if (m == moment && copy.empty()) begin();
        };
        h.create(starter.object());
        if (std::string_view(moment) == "between frames") begin();
        int frames = 0;
        // The limit stops the loop if the copy never ends; the check for fewer than 40 frames then
        // fails.
        while (frames < 40) {
            h.frames(1);
            ++frames;
            // An empty copy has not begun yet, while one that is set but not alive has finished.
            if (copy.empty()) continue;
            if (!copy.alive()) break;
            const auto& playing = h.world().effects().playing();
            ASSERT_EQ(playing.size(), 1u) << moment << ", frame " << frames;
            const auto& mine = playing[0].emitter.particles();
            const auto& theirs = copy->getComponent<ParticleSystem>()->particles();
            ASSERT_EQ(mine.size(), theirs.size()) << moment << ", frame " << frames;
            for (std::size_t i = 0; i < mine.size(); ++i) {
                // Ages are compared exactly, since both start together and add up the same time
                // steps. The height only has to stay within one unit per second of the starting 2,
                // so at age 0.1 it lies between about 1.9 and 2.1.
                EXPECT_EQ(mine[i].age, theirs[i].age) << moment << ", frame " << frames;
                EXPECT_NEAR(mine[i].position.y, 2, mine[i].age + 1e-4f) << "flies from its own place";
            }
        }
        // 0.4 s of play and life; the object went at the end of the frame that found it done.
        EXPECT_GE(frames, 20) << moment;
        EXPECT_LT(frames, 40) << moment;
        EXPECT_FALSE(copy.alive()) << moment;
        ASSERT_EQ(h.world().effects().playing().size(), 1u) << moment << ": drawn in the frame it ended";
        // A finished record stays one more frame with done set, and the next frame drops it.
        EXPECT_TRUE(h.world().effects().playing()[0].done);
        h.frames(1);
        EXPECT_TRUE(h.world().effects().playing().empty()) << moment;
    }
}

TEST(Effects, ARecordTakesItsSpritesLookAndPlaceAndAPausedGameHoldsIt) {
    Harness h;
    auto t = burst(h);
    // Refers to the template's own component, so the changes have to come before playEffect reads
    // it.
    auto& look = *t->root->getComponent<SpriteRenderer>();
    look.color = {1, 0, 0, 0.5f};
    look.flipX = true;
    look.sortingLayer = 2;
    look.sortingOrder = 6;
    t->root->transform.setLocalScale({2, 3, 1});
    playEffect(h.world(), t, {4, 5, 0}, Quat::aboutZ(90));
    const Effects::Effect& e = h.world().effects().playing().at(0);
    EXPECT_EQ(e.look.sprite, look.sprite);
    EXPECT_EQ(e.look.color.r, 1);
    EXPECT_EQ(e.look.color.a, 0.5f);
    EXPECT_TRUE(e.look.flipX);
    EXPECT_EQ(e.look.sortingLayer, 2);
    EXPECT_EQ(e.look.sortingOrder, 6);
    // As a copy's transform would map its sprite: scaled, turned a quarter, moved.
    Vec3 corner = e.place.apply({1, 1, 0});
    // The corner (1, 1) is scaled to (2, 3), turned by 90 degrees to (-3, 2) and moved by (4, 5)
    // to (1, 7). Another order of these steps would end elsewhere.
    EXPECT_NEAR(corner.x, 4 - 3, 1e-5f);
    EXPECT_NEAR(corner.y, 5 + 2, 1e-5f);

    h.frames(3);
    const std::size_t shown = h.world().effects().playing()[0].emitter.particles().size();
    ASSERT_GT(shown, 0u);
    h.time().setTimeScale(0);
    // Fifty frames would be 1 s, well past the 0.4 s that the burst lasts, so only the stopped
    // clock keeps it here.
    h.frames(50);
    ASSERT_EQ(h.world().effects().playing().size(), 1u) << "held while the game stands still";
    EXPECT_EQ(h.world().effects().playing()[0].emitter.particles().size(), shown);
}

TEST(Effects, ASceneLoadEndsThePlayingEffects) {
    Harness h;
    auto t = burst(h);
    // The builder makes nothing, as the load itself is what matters here.
    h.world().setSceneBuilder([](World&, int) {});
    playEffect(h.world(), t, {0, 0, 0}, Quat::identity());
    h.frames(2);
    ASSERT_EQ(h.world().effects().playing().size(), 1u);
    h.world().requestSceneLoad(1);
    // The load is only requested above and happens within this frame. The effect is about 0.06 s
    // old by then, far from its own end, so its absence is due to the load.
    h.frames(1);
    EXPECT_TRUE(h.world().effects().playing().empty());
}
