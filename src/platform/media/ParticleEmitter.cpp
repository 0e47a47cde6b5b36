#include "platform/media/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "platform/core/PerWorld.h"

namespace dustup {

namespace {
// Where new particles fly: the effects' own numbers, apart from the game's random numbers; each
// world draws its own, from the same seed.
struct ParticleRandom {
    std::minstd_rand numbers{12345};
};
constexpr PerWorld<ParticleRandom> particleRandom;
}  // namespace

void ParticleEmitter::age(float dt) {
    bool someDied = false;
    Particles::Motion* oldest = particles_.motions_.data();
    for (const Particles::Run& run : particles_.runs_) {
        Particles::Motion* end = oldest + run.count;
        for (Particles::Motion* m = oldest; m != end; ++m) {
            m->age += dt;
            m->position.x += m->velocity.x * dt;
            m->position.y += m->velocity.y * dt;
        }
        someDied |= oldest->age >= run.look.life;  // a run's oldest dies first
        oldest = end;
    }
    if (someDied) letTheDeadGo();
}

// Particles are older the earlier they were emitted, and the particles of a run share their life:
// the dead of a run are at its front.
void ParticleEmitter::letTheDeadGo() {
    auto& motions = particles_.motions_;
    auto& runs = particles_.runs_;
    std::size_t first = 0;
    for (auto run = runs.begin(); run != runs.end();) {
        const float life = run->look.life;
        auto from = motions.begin() + static_cast<std::ptrdiff_t>(first);
        auto alive = std::find_if(from, from + run->count, [life](const Particles::Motion& m) { return m.age < life; });
        run->count -= static_cast<std::uint32_t>(alive - from);
        motions.erase(from, alive);
        if (run->count == 0) {
            run = runs.erase(run);
        } else {
            first += run->count;
            ++run;
        }
    }
}

void ParticleEmitter::reserveFor(const ParticleSettings& s) {
    auto& motions = particles_.motions_;
    if (motions.capacity() != 0) return;
    // Room for as many as can live at once, in one allocation.
    float alive = s.emissionRate * std::min(s.startLifetime, s.looping ? s.startLifetime : s.duration) + 2;
    motions.reserve(std::min(kMostParticles, static_cast<std::size_t>(std::max(alive, 1.0f))));
}

void ParticleEmitter::emitOwed(const ParticleSettings& s, Vec3 origin) {
    auto& motions = particles_.motions_;
    std::minstd_rand& random = particleRandom->numbers;
    std::uniform_real_distribution<float> turn(0.0f, 6.2831853f), spread(0.5f, 1.0f);
    std::uint32_t emitted = 0;
    do {
        owed_ -= 1;
        float a = turn(random), speed = s.startSpeed * spread(random);
        motions.push_back({{origin.x, origin.y}, {std::cos(a) * speed, std::sin(a) * speed}, 0});
        ++emitted;
    } while (owed_ >= 1 && motions.size() < kMostParticles);
    auto& runs = particles_.runs_;
    Particles::Look look{s.startLifetime, s.startSize, s.startColor};
    if (runs.empty() || !runs.back().look.sameAs(look)) runs.push_back({look, 0});
    runs.back().count += emitted;
}

}  // namespace dustup
