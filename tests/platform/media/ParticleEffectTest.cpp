// Particle effects: emission, ageing, the most an effect holds, switched-off effects, the values
// each particle keeps.
#include <gtest/gtest.h>

#include <utility>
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

namespace {

// Start values in force for some frames, and the phase each particle alive after them was
// emitted in, oldest first.
struct Phase {
    int frames;
    float life, size;
    Color color;
    std::vector<std::size_t> emittedIn;
};

void expectSame(const ParticleSystem::Particle& a, const ParticleSystem::Particle& b, std::size_t i) {
    EXPECT_EQ(a.position, b.position) << i;
    EXPECT_EQ(a.velocity, b.velocity) << i;
    EXPECT_EQ(a.age, b.age) << i;
    EXPECT_EQ(a.life, b.life) << i;
    EXPECT_EQ(a.size, b.size) << i;
    EXPECT_EQ(a.color, b.color) << i;
}

}  // namespace

TEST(ParticleEffect, EachParticleKeepsTheLifeSizeAndColourItWasEmittedWith) {
    const Color red{1, 0, 0, 1}, green{0, 1, 0, 0.5f}, blue{0, 0, 1, 0.25f};
    const std::vector<std::vector<Phase>> sequences = {
        {
            {3, 10, 0.1f, red, {0, 0, 0}},
            {1, 10, 0.2f, red, {0, 0, 0, 1}},      // a new size alone
            {1, 10, 0.2f, blue, {0, 0, 0, 1, 2}},  // a new colour alone
            // A short life alone: these die in the middle of the order.
            {2, 0.05f, 0.2f, blue, {0, 0, 0, 1, 2, 3, 3}},
            {1, 10, 0.3f, green, {0, 0, 0, 1, 2, 3, 3, 4}},
            {3, 10, 0.3f, green, {0, 0, 0, 1, 2, 4, 4, 4, 4}},
            // New start values with nothing emitted (a lifetime of 0 emits none) leave the living as they were.
            {2, 0, 5, Color{}, {0, 0, 0, 1, 2, 4, 4, 4, 4}},
        },
        {
            {2, 0.09f, 0.1f, red, {0, 0}},
            {2, 0.05f, 0.2f, blue, {0, 0, 1, 1}},
            {1, 10, 0.3f, green, {0, 0, 1, 1, 2}},
            // The oldest of both earlier lives die in the same frame, then the rest of both.
            {1, 10, 0.3f, green, {0, 1, 2, 2}},
            {1, 10, 0.3f, green, {2, 2, 2}},
        },
        {
            {2, 0.05f, 0.1f, red, {0, 0}},
            {3, 0, 0.1f, red, {}},  // all gone
            {2, 10, 0.3f, green, {2, 2}},
        },
    };
    for (std::size_t s = 0; s < sequences.size(); ++s) {
        SCOPED_TRACE(s);
        Harness h;
        auto& ps = effect(h, "Sparks", 50, 10);  // one a frame
        const std::vector<Phase>& phases = sequences[s];
        for (std::size_t n = 0; n < phases.size(); ++n) {
            SCOPED_TRACE(n);
            const Phase& phase = phases[n];
            ps.startLifetime = phase.life;
            ps.startSize = phase.size;
            ps.startColor = phase.color;
            h.frames(phase.frames);
            const ParticleSystem::Particles& all = ps.particles();
            ASSERT_EQ(all.size(), phase.emittedIn.size());
            std::size_t i = 0;
            for (const ParticleSystem::Particle& p : all) {
                const Phase& source = phases[phase.emittedIn[i]];
                EXPECT_EQ(p.life, source.life) << i;
                EXPECT_EQ(p.size, source.size) << i;
                EXPECT_EQ(p.color, source.color) << i;
                EXPECT_LT(p.age, p.life) << i;
                if (i > 0) {
                    EXPECT_LE(p.age, all[i - 1].age) << i;
                }
                expectSame(all[i], p, i);
                ++i;
            }
        }
    }
}

TEST(ParticleEffect, EachFrameAddsTheFrameTimeToEveryAgeAndItsMoveToEveryPlace) {
    Harness h;
    auto& ps = effect(h, "Dust", 150, 1);  // three a frame
    // Lifetimes of 1 s, then 0.05 s, then 1 s again: the short-lived die between the others.
    const std::vector<std::pair<int, float>> lifetimes = {{2, 1}, {2, 0.05f}, {6, 1}};
    for (const auto& [frames, life] : lifetimes) {
        ps.startLifetime = life;
        for (int f = 0; f < frames; ++f) {
            auto before = copyOf(ps);
            h.frames(1);
            const float dt = h.time().deltaTime();
            auto after = copyOf(ps);
            std::size_t next = 0;
            for (ParticleSystem::Particle p : before) {
                p.age += dt;
                p.position.x += p.velocity.x * dt;
                p.position.y += p.velocity.y * dt;
                if (p.age >= p.life) continue;
                ASSERT_LT(next, after.size());
                expectSame(after[next], p, next);
                ++next;
            }
            // Then the three new ones, from the effect's place.
            ASSERT_EQ(after.size(), next + 3);
            for (; next < after.size(); ++next) {
                EXPECT_EQ(after[next].age, 0.0f);
                EXPECT_EQ(after[next].position, Vec2{});
                EXPECT_EQ(after[next].life, life);
            }
        }
    }
}

TEST(ParticleEffect, AnEffectAtItsMostEmitsAsManyAsDieEachFrame) {
    Harness h;
    auto& ps = effect(h, "Spray", 2000, 0.2f);  // forty a frame: 400 would live at once
    h.frames(7);
    ASSERT_EQ(ps.particles().size(), ParticleSystem::kMostParticles);
    // The oldest die a batch at a time and as many new ones take their room.
    for (int f = 0; f < 30; ++f) {
        h.frames(1);
        auto all = copyOf(ps);
        ASSERT_EQ(all.size(), ParticleSystem::kMostParticles) << f;
        for (const auto& p : all) EXPECT_LT(p.age, 0.2f) << f;
    }
}
