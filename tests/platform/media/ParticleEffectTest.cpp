// Particle effects: emission, ageing, the most an effect holds, switched-off effects.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/World.h"
#include "platform/media/ParticleSystem.h"
#include "support/Harness.h"

using namespace dustup;
using test::Harness;

namespace {

ParticleSystem& effect(Harness& h, const char* name, float rate, float life) {
    Object& o = h.object(name);
    auto& ps = o.addComponent<ParticleSystem>();
    ps.emissionRate = rate;
    ps.startLifetime = life;
    ps.startSpeed = 1;
    h.create(o);
    return ps;
}

std::vector<ParticleSystem::Particle> copyOf(const ParticleSystem& ps) {
    return {ps.particles().begin(), ps.particles().end()};
}

}  // namespace

TEST(ParticleEffect, ParticlesKeepTheirOrderAndAgesAsTheEffectGrowsToItsMost) {
    Harness h;
    auto& ps = effect(h, "Smoke", 50, 0.2f);  // one a frame, room for 12 kept at the first
    h.frames(3);
    EXPECT_EQ(ps.particles().size(), 3u);
    // Far more than that room, up to the most an effect holds.
    ps.startLifetime = 100;
    ps.emissionRate = 1000;  // 20 a frame
    h.frames(3);
    EXPECT_EQ(ps.particles().size(), 63u);
    h.frames(20);
    auto all = ps.particles();
    ASSERT_EQ(all.size(), ParticleSystem::kMostParticles);  // the first three have died
    // Oldest first, each no older than the one before it; the oldest from frame 4.
    for (std::size_t i = 1; i < all.size(); ++i) EXPECT_LE(all[i].age, all[i - 1].age) << i;
    EXPECT_NEAR(all[0].age, 22 * 0.02f, 1e-4f);
    EXPECT_NEAR(all[20].age, 21 * 0.02f, 1e-4f);
    // Each has moved its age times its velocity from where it was emitted.
    for (const auto& p : all) EXPECT_NEAR(p.position.length(), p.velocity.length() * p.age, 1e-4f);
}

TEST(ParticleEffect, ASwitchedOffEffectKeepsItsParticlesStillWhileOthersMove) {
    Harness h;
    auto& still = effect(h, "Still", 50, 10);
    auto& moving = effect(h, "Moving", 50, 10);
    h.frames(10);
    ASSERT_FALSE(still.particles().empty());
    still.setEnabled(false);
    auto held = copyOf(still);
    float movingAge = moving.particles()[0].age;
    h.frames(10);
    ASSERT_EQ(still.particles().size(), held.size());
    for (std::size_t i = 0; i < held.size(); ++i) {
        EXPECT_EQ(still.particles()[i].age, held[i].age);
        EXPECT_EQ(still.particles()[i].position, held[i].position);
    }
    EXPECT_NEAR(moving.particles()[0].age, movingAge + 0.2f, 1e-4f);
    still.setEnabled(true);
    h.frames(1);
    EXPECT_NEAR(still.particles()[0].age, held[0].age + 0.02f, 1e-5f);
}

TEST(ParticleEffect, AnEffectMadeAfterAnotherIsGoneStartsWithNoneOfItsParticles) {
    Harness h;
    auto& gone = effect(h, "Gone", 50, 10);
    h.frames(20);
    ASSERT_EQ(gone.particles().size(), 20u);
    h.world().destroy(gone.object());
    h.frames(1);
    // The new one holds only what it emitted itself.
    auto& fresh = effect(h, "Fresh", 50, 10);
    EXPECT_TRUE(fresh.particles().empty());
    h.frames(4);
    ASSERT_EQ(fresh.particles().size(), 4u);
    for (const auto& p : fresh.particles()) EXPECT_LT(p.age, 0.07f);
    // Particles die at the end of their life; the effect keeps emitting.
    auto& brief = effect(h, "Brief", 50, 0.1f);
    h.frames(50);
    EXPECT_LE(brief.particles().size(), 6u);
    for (const auto& p : brief.particles()) EXPECT_LT(p.age, 0.1f);
}
