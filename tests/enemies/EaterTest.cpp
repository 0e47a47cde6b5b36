#include <gtest/gtest.h>

#include <vector>

#include "enemies/CombatFixture.h"
#include "enemies/Eater.h"
#include "enemies/EaterCaterpillar.h"
#include "platform/data/AssetStore.h"
#include "platform/data/LevelData.h"
#include "platform/ui/Widget.h"

namespace dustup::test {
namespace {

class EaterTest : public CombatFixture {
protected:
    Object& point(Vec3 at) {
        Object& o = h.object("Point");
        o.transform.setPosition(at);
        h.create(o);
        return o;
    }
    // An eater at its home point, heading for `target`. Solid unless `trigger`.
    Eater& eater(Vec3 home, Vec3 target, float speed, bool trigger = false) {
        Object& o = h.object("Eater", "EaterUp", nullptr);
        o.transform.setPosition(home);
        auto& box = o.addComponent<BoxCollider>();
        box.size = {0.8f, 0.8f, 0};
        box.isTrigger = trigger;
        auto& look = o.addComponent<SpriteRenderer>();
        look.sprite = squareSprite();
        auto& e = o.addComponent<Eater>();
        e.spriteRenderer = look.self<SpriteRenderer>();
        e.startPos = point(home).ref();
        e.targetPos = point(target).ref();
        e.moveSpeed = speed;
        e.eaterHealth = 3;
        e.damage = 7;
        e.eaterHurtPS = marker("EaterHurt");
        h.create(o);
        return e;
    }
    // The x of the eater after each of `n` frames.
    std::vector<float> track(Eater& e, int n) {
        std::vector<float> xs;
        for (int i = 0; i < n; ++i) {
            h.frames(1);
            xs.push_back(e.transform().position().x);
        }
        return xs;
    }
};

// Frames are 0.02 s: at speed 4 the eater goes out 0.08 a frame and comes back 0.04 a frame.
TEST_F(EaterTest, GoesOutAtFullSpeedAndComesHomeAtHalf) {
    Eater& e = eater({0, 3, 0}, {1, 3, 0}, 4);
    h.frames(1);  // the first frame makes its sprite seen
    ASSERT_FLOAT_EQ(e.transform().position().x, 0);
    const std::vector<float> xs = track(e, 60);

    // Out: 0.08 ... 0.88; the frame that reaches 0.96 (0.04 from the target) also turns back
    // by 0.04, ending at 0.92.
    for (int i = 0; i < 11; ++i) EXPECT_NEAR(xs[i], 0.08f * (i + 1), 1e-4f) << "out, frame " << i;
    EXPECT_NEAR(xs[11], 0.92f, 1e-4f) << "turned back in the frame it arrived";
    // Home: 0.04 a frame down to 0.08, under 0.1 from home; it goes out only in the next frame.
    for (int i = 12; i < 33; ++i) EXPECT_NEAR(xs[i], 0.92f - 0.04f * (i - 11), 1e-4f) << "home, frame " << i;
    EXPECT_NEAR(xs[32], 0.08f, 1e-4f);
    EXPECT_NEAR(xs[33], 0.16f, 1e-4f) << "out again, at full speed";
    EXPECT_NEAR(e.transform().position().y, 3, 1e-5f);
}

TEST_F(EaterTest, StandsStillWhileOffScreenAndCarriesOnWhereItWas) {
    Eater& e = eater({0, 3, 0}, {1, 3, 0}, 4);
    h.frames(1);
    track(e, 13);  // out and turned back: heading home from 0.88
    ASSERT_NEAR(e.transform().position().x, 0.88f, 1e-4f);

    camera->transform().setPosition({40, 0, -10});
    h.frames(1);  // the frame in which it leaves the view still moves it
    const float x = e.transform().position().x;
    h.frames(30);
    EXPECT_FLOAT_EQ(e.transform().position().x, x);

    camera->transform().setPosition({0, 0, -10});
    h.frames(2);  // seen again at the end of the first
    EXPECT_NEAR(e.transform().position().x, x - 0.04f, 1e-4f) << "still heading home";
}

TEST_F(EaterTest, HurtsTheCharacterOnceAtEachContactBegin) {
    for (bool trigger : {false, true}) {
        Eater& e = eater({0.8f, 0, 0}, {0.8f, 0, 0}, 0, trigger);
        const float before = PlayerHealth::instance->currentHealth;
        h.frames(30);  // in touch all along
        EXPECT_FLOAT_EQ(PlayerHealth::instance->currentHealth, before - 7) << (trigger ? "trigger" : "solid");
        h.world().destroy(e.object());
        h.frames(1);
    }
}

// The eater shows no health bar: the level's template carries no bar over it.
TEST_F(EaterTest, TheLevelsEaterHasNoHealthBar) {
    AssetStore assets{DUSTUP_CONTENT_DIR};
    LevelLoader levels{assets};
    std::vector<LevelProblem> problems;
    TemplateRef eaterTemplate = levels.templateFile("templates/level3/eater.json", problems);
    ASSERT_TRUE(eaterTemplate) << (problems.empty() ? "" : problems.front().text());
    Ref<Object> spawned = h.world().spawn(eaterTemplate, {0, 3, 0}, Quat{});
    ASSERT_TRUE(spawned->getComponent<Eater>());
    EXPECT_TRUE(spawned->getComponentsInChildren<Image>(true).empty());
}

TEST_F(EaterTest, DiesAFifthOfASecondAfterItsHealthIsGone) {
    Eater& e = eater({0, 3, 0}, {1, 3, 0}, 0);
    Ref<Object> body = e.object().ref();
    h.frames(1);
    const int kills = CurrencyManager::instance->enemiesKilled;
    const int coins = CurrencyManager::instance->currentCoins;

    e.EaterHealth(2);
    EXPECT_FLOAT_EQ(e.eaterHealth, 1);
    EXPECT_EQ(count("EaterHurt"), 1);
    EXPECT_EQ(plays(&AudioManager::playerDeathAudio), 0);

    e.EaterHealth(2);
    EXPECT_EQ(plays(&AudioManager::playerDeathAudio), 1);
    h.frames(5);  // 0.1 s
    ASSERT_TRUE(body.alive());
    e.EaterHealth(1);  // a hit in its last moment plays the cue again
    EXPECT_EQ(plays(&AudioManager::playerDeathAudio), 2);
    EXPECT_EQ(count("EaterHurt"), 3);
    h.frames(5);
    EXPECT_FALSE(body.alive());
    EXPECT_EQ(CurrencyManager::instance->enemiesKilled, kills);
    EXPECT_EQ(CurrencyManager::instance->currentCoins, coins);
    EXPECT_EQ(count("Coin"), 0);
}

class CaterpillarZoneTest : public EaterTest {
protected:
    CaterpillarZoneTest() {
        // Its own level data says 2; the zone makes it 6.
        caterpillar = h.makeTemplate("Caterpillar");
        Object& root = *caterpillar->root;
        root.tag = "Enemy";
        root.addComponent<Rigidbody>().gravityScale = 0;
        auto& look = root.addComponent<SpriteRenderer>();
        look.sprite = squareSprite();
        auto& anim = root.addComponent<Animator>();
        auto& bar = root.addComponent<Image>();
        auto& e = root.addComponent<EnemyMove>();
        e.enemyHealth = 2;
        e.rendererBody = look.self<SpriteRenderer>();
        e.anim = anim.self<Animator>();
        e.healthBar = bar.self<Image>();
        e.enemyHurtPS = enemyHurt;
        e.coin = coin;

        Object& o = h.object("Zone");
        o.transform.setPosition({2, 2, 0});
        o.transform.setRotation(Quat::aboutZ(30));
        o.addComponent<BoxCollider>().isTrigger = true;
        zone = &o.addComponent<EaterCaterpillar>();
        zone->instantiateCater = true;
        zone->caterpillar = caterpillar;
        h.create(o);
    }
    // Something with a body, tagged `tag`, far from the zone.
    Object& passer(const std::string& tag) {
        Object& o = h.object("Passer", tag, nullptr);
        o.transform.setPosition({-3, -3, 0});
        o.addComponent<Rigidbody>().gravityScale = 0;
        o.addComponent<CircleCollider>().radius = 0.1f;
        h.create(o);
        return o;
    }
    void passThrough(Object& o) {
        o.transform.setPosition({2, 2, 0});
        h.frames(1);
        o.transform.setPosition({-3, -3, 0});
        h.frames(1);
    }
    std::vector<Object*> caterpillars() const {
        std::vector<Object*> found;
        for (auto& root : const_cast<Harness&>(h).world().roots())
            if (root->name == "Caterpillar" && !root->isDestroyed()) found.push_back(root.get());
        return found;
    }

    std::shared_ptr<Template> caterpillar;
    EaterCaterpillar* zone = nullptr;
};

TEST_F(CaterpillarZoneTest, EveryPassageOfAnOutgoingEaterMakesACaterpillarWithSixHealth) {
    Object& up = passer("EaterUp");
    passThrough(up);
    std::vector<Object*> made = caterpillars();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->transform.position(), (Vec3{2, 2, 0}));
    EXPECT_EQ(made[0]->transform.rotation(), Quat::identity()) << "not turned like the zone";
    EnemyMove& first = *made[0]->getComponent<EnemyMove>();
    EXPECT_FLOAT_EQ(first.enemyHealth, 6);
    first.EnemyDamage(3);
    EXPECT_FLOAT_EQ(first.healthBar->fillAmount, 0.5f) << "6 is also its full health";

    passThrough(up);
    EXPECT_EQ(caterpillars().size(), 2u);
}

TEST_F(CaterpillarZoneTest, OtherPassersAndASwitchedOffZoneMakeNone) {
    for (const char* tag : {"EaterDown", "Player", "Enemy", "eaterUp"}) passThrough(passer(tag));
    EXPECT_EQ(caterpillars().size(), 0u);

    zone->instantiateCater = false;
    Object& up = passer("EaterUp");
    passThrough(up);
    EXPECT_EQ(caterpillars().size(), 0u);
    zone->instantiateCater = true;
    passThrough(up);
    EXPECT_EQ(caterpillars().size(), 1u);
}

}  // namespace
}  // namespace dustup::test
