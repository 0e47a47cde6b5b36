#pragma once
// The particles of one effect and how they fly: emitted at a point while the effect plays, aged
// and moved by the frame time, let go when their life is over. A particle system keeps one at
// its object (media/ParticleSystem.h); the world's one-shot effects keep one each
// (media/Effects.h).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

#include "platform/base/BlockPool.h"
#include "platform/base/Math.h"

namespace dustup {

// What an effect's new particles start with, and how long and how fast it emits them.
struct ParticleSettings {
    float startLifetime = 1;  // seconds a new particle lives; 0 makes no visible particles
    float startSpeed = 1;
    float startSize = 0.2f;
    Color startColor{};
    float emissionRate = 10;  // particles per second while playing
    float duration = 1;       // seconds of emission per play
    bool looping = true;
};

class ParticleEmitter {
public:
    // A particle flies on the view's plane: two coordinates for its place and its velocity.
    struct Particle {
        Vec2 position, velocity;
        float age = 0, life = 0, size = 0;
        Color color;
    };
    static constexpr std::size_t kMostParticles = 256;

    // The particles oldest first, read as whole Particles. Each keeps only what changes as it
    // flies; the life, size and colour it was emitted with are kept once for each run of
    // particles emitted with the same ones, as an effect's start values seldom change while it
    // plays. Kept in the block pool: effects come and go with every hit, and the next takes the
    // memory of the last.
    class Particles {
        struct Motion {
            Vec2 position, velocity;
            float age;
        };
        struct Look {
            float life, size;
            Color color;
            // Bit for bit, so that every particle reads back exactly the values it was emitted with.
            bool sameAs(const Look& other) const { return std::memcmp(this, &other, sizeof *this) == 0; }
        };
        struct Run {
            Look look;
            std::uint32_t count;  // the particles of this look, next in order
        };
        static Particle whole(const Motion& m, const Look& look) {
            return {m.position, m.velocity, m.age, look.life, look.size, look.color};
        }

    public:
        // Yields each particle by value, put together from its motion and its run's look.
        class const_iterator {
        public:
            using iterator_category = std::input_iterator_tag;
            using value_type = Particle;
            using difference_type = std::ptrdiff_t;
            using pointer = void;
            using reference = Particle;

            const_iterator() = default;
            Particle operator*() const { return whole(*motion_, run_->look); }
            const_iterator& operator++() {
                ++motion_;
                if (++inRun_ == run_->count) {
                    ++run_;
                    inRun_ = 0;
                }
                return *this;
            }
            const_iterator operator++(int) {
                const_iterator was = *this;
                ++*this;
                return was;
            }
            bool operator==(const const_iterator& other) const { return motion_ == other.motion_; }

        private:
            friend class Particles;
            const_iterator(const Motion* motion, const Run* run) : motion_(motion), run_(run) {}

            const Motion* motion_ = nullptr;
            const Run* run_ = nullptr;
            std::uint32_t inRun_ = 0;
        };

        std::size_t size() const { return motions_.size(); }
        bool empty() const { return motions_.empty(); }
        Particle operator[](std::size_t i) const {
            auto run = runs_.begin();
            for (std::size_t k = i; k >= run->count; ++run) k -= run->count;
            return whole(motions_[i], run->look);
        }
        const_iterator begin() const { return {motions_.data(), runs_.data()}; }
        const_iterator end() const { return {motions_.data() + motions_.size(), nullptr}; }

    private:
        friend class ParticleEmitter;
        template <class T>
        using Pooled = std::vector<T, BlockPoolAllocator<T>>;

        Pooled<Motion> motions_;
        Pooled<Run> runs_;
    };

    const Particles& particles() const { return particles_; }

    // Ages and moves the particles by `dt` and lets the dead go.
    void age(float dt);
    // Emits the particles due over `dt` seconds of emission, from the place `origin()` gives
    // (asked only when a particle is due).
    template <class Origin>
    void emit(float dt, const ParticleSettings& s, Origin&& origin) {
        reserveFor(s);
        owed_ += s.emissionRate * dt;
        if (owed_ >= 1 && particles_.motions_.size() < kMostParticles) emitOwed(s, origin());
        if (owed_ >= 1) owed_ = 0;
    }
    // Not emitting: nothing is owed for the time that passes.
    void forgetOwed() { owed_ = 0; }

private:
    void letTheDeadGo();
    void reserveFor(const ParticleSettings& s);
    void emitOwed(const ParticleSettings& s, Vec3 origin);

    Particles particles_;
    float owed_ = 0;  // particles due but not yet emitted
};

}  // namespace dustup
