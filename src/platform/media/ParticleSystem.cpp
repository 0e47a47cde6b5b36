#include "platform/media/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "platform/core/Kind.h"
#include "platform/core/World.h"

namespace dustup {

DUSTUP_KIND(ParticleSystem) {
    kind.field("startLifetime", &ParticleSystem::startLifetime).range(0, 60)
        .field("startSpeed", &ParticleSystem::startSpeed)
        .field("startSize", &ParticleSystem::startSize).range(0, 1e4)
        .field("startColor", &ParticleSystem::startColor)
        .field("emissionRate", &ParticleSystem::emissionRate).range(0, 1000)
        .field("duration", &ParticleSystem::duration).range(0, 3600)
        .field("looping", &ParticleSystem::looping)
        .field("playOnCreate", &ParticleSystem::playOnCreate)
        .field("destroyWhenDone", &ParticleSystem::destroyWhenDone);
}

void ParticleSystem::play() {
    playing_ = true;
    playStartedAt_ = world().time().clock();
}

void ParticleSystem::stop() { playing_ = false; }

float ParticleSystem::playTime() const { return world().time().clock() - playStartedAt_; }

namespace {
// Where new particles fly: the effects' own numbers, apart from the game's random numbers.
std::minstd_rand& particleRandom() {
    static std::minstd_rand random{12345};
    return random;
}
}  // namespace

// Particles are older the earlier they were emitted, and the particles of a run share their life:
// the dead of a run are at its front.
void ParticleSystem::letTheDeadGo() {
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

void ParticleSystem::emitDue(float dt) {
    auto& motions = particles_.motions_;
    if (motions.capacity() == 0) {
        // Room for as many as can live at once, in one allocation.
        float alive = emissionRate * std::min(startLifetime, looping ? startLifetime : duration) + 2;
        motions.reserve(std::min(kMostParticles, static_cast<std::size_t>(std::max(alive, 1.0f))));
    }
    owed_ += emissionRate * dt;
    if (owed_ >= 1 && motions.size() < kMostParticles) {
        std::minstd_rand& random = particleRandom();
        std::uniform_real_distribution<float> turn(0.0f, 6.2831853f), spread(0.5f, 1.0f);
        Vec3 origin = transform().position();
        std::uint32_t emitted = 0;
        do {
            owed_ -= 1;
            float a = turn(random), s = startSpeed * spread(random);
            motions.push_back({{origin.x, origin.y}, {std::cos(a) * s, std::sin(a) * s}, 0});
            ++emitted;
        } while (owed_ >= 1 && motions.size() < kMostParticles);
        auto& runs = particles_.runs_;
        Particles::Look look{startLifetime, startSize, startColor};
        if (runs.empty() || !runs.back().look.sameAs(look)) runs.push_back({look, 0});
        runs.back().count += emitted;
    }
    if (owed_ >= 1) owed_ = 0;
}

void ParticleSystem::onFrame() {
    const Time& time = world().time();
    const float dt = time.deltaTime(), played = time.clock() - playStartedAt_;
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
    if (playing_ && (looping || played < duration) && startLifetime > 0)
        emitDue(dt);
    else
        owed_ = 0;
    if (destroyWhenDone && !looping && playing_ && played >= duration + startLifetime) {
        playing_ = false;
        world().destroy(object());
    }
}

void ParticleSystem::onEnterScene() {
    if (playOnCreate) play();
}

}  // namespace dustup
