#pragma once
// A particle effect. The game sets how long new particles live; the particles move in the
// frame pass, and drawing them is the window's.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

#include "platform/base/BlockPool.h"
#include "platform/base/Math.h"
#include "platform/core/Component.h"

namespace dustup {

class ParticleSystem : public Component {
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
        friend class ParticleSystem;
        template <class T>
        using Pooled = std::vector<T, BlockPoolAllocator<T>>;

        Pooled<Motion> motions_;
        Pooled<Run> runs_;
    };

    float startLifetime = 1;  // seconds a new particle lives; 0 makes no visible particles
    float startSpeed = 1;
    float startSize = 0.2f;
    Color startColor{};
    float emissionRate = 10;  // particles per second while playing
    float duration = 1;       // seconds of emission per play
    bool looping = true;
    bool playOnCreate = true;
    // A one-shot effect (not looping) removes its object once its last particle has died.
    bool destroyWhenDone = false;

    void play();
    void stop();
    bool isPlaying() const { return playing_; }
    // Seconds since the last play (game time).
    float playTime() const;
    const Particles& particles() const { return particles_; }

    // Ages and moves the particles by the frame time, lets the dead go and emits new ones.
    void onFrame() override;

protected:
    void onEnterScene() override;

private:
    void letTheDeadGo();
    // Emits the particles due over `seconds` of emission.
    void emitDue(float seconds);

    bool playing_ = false;
    float playStartedAt_ = 0;
    Particles particles_;
    float owed_ = 0;  // particles due but not yet emitted
};

}  // namespace dustup
