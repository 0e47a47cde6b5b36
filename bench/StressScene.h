#pragma once
// The busy scene: a crowd of standard enemies (animator controllers, a routine each) chasing
// the character, and a gunner keeping a cloud of player shots flying out into the crowd. Shots
// hit enemies (trigger reports, damage, impact effects, sound cues, destroyed shots), enemies
// die and are replaced, and the camera sweeps across the arena, so bodies leave and enter the
// view. The same bodies, the same game rules and the same contacts written straight on a bare
// Box2D world are the yardstick.
#include <box2d/box2d.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/World.h"

namespace dustup::bench {

struct StressLayout {
    int enemies = 1000;
    int shots = 2000;
    // Everything else grows with the arena, so that scenes of every size look alike: the same
    // share of the crowd in view, the same share of shots hitting.
    float arena() const { return 3 + 1.6f * std::sqrt(static_cast<float>(enemies) / 3.14159265f); }
    float viewHalfHeight() const { return 0.45f * arena(); }
    float sweep() const { return 0.6f * arena(); }  // the camera's swing either side of the centre
    float enemySpeed() const { return 3; }
    float shotSpeed() const { return 12; }
};

constexpr float kStep = 0.02f;
constexpr float kEnemyHealth = 3;
constexpr float kEnemySize = 0.8f;
constexpr float kShotRadius = 0.1f;
constexpr float kDeathGravityScale = 25;
constexpr float kDeadFor = 1.25f;
constexpr float kSweepSeconds = 6;  // one swing of the camera there and back
// Enemies chase the character from this close; further out they wander, with pauses.
constexpr float kChaseRange = 6;
constexpr float kWanderLength = 1.5f, kPauseLength = 1;
constexpr float kShotPath = 24;  // a shot flies this far unless it hits or leaves the view

// Where the camera's centre is at game time `t`.
inline float cameraX(const StressLayout& layout, double t) {
    return layout.sweep() * static_cast<float>(std::sin(t * 6.2831853 / kSweepSeconds));
}
// Where enemies stand: rings around the character from 3 units out, 1.6 units apart.
std::vector<b2Vec2> enemyPositions(const StressLayout& layout);
// Where the n-th shot starts and where it heads: each shot crosses a point of the arena
// (spread evenly over it) on a path of the same length, so that shots live alike in arenas of
// every size. The scene opens with its shots spread along their paths, as if they had been
// flying for a while.
struct ShotStart {
    b2Vec2 at, heading;
};
ShotStart shotStart(const StressLayout& layout, long n);

// Builds the scene into a fresh world: camera, registries, character, gunner, enemies.
std::unique_ptr<World> buildStressWorld(const StressLayout& layout);
// What the scene did, for the report and for comparing the two worlds.
struct StressCounts {
    long hits = 0, shotsFired = 0, deaths = 0, sounds = 0;
};
StressCounts stressCounts(World& world);

// The same game on a plain b2World. frame() runs what a frame of the scene does: one step,
// the contacts, and the rules the components apply.
class BareWorld {
public:
    explicit BareWorld(const StressLayout& layout);
    void frame();
    StressCounts counts() const { return counts_; }

private:
    // What a body is, kept in its user data: contacts find their parties at once.
    struct Actor {
        bool shot;
        b2Body* body = nullptr;
    };
    struct Enemy : Actor {
        float health = kEnemyHealth;
        double diedAt = -1;  // negative while alive
        bool seen = false;
        float wanderFor = 0, pauseFor = kPauseLength;
        b2Vec2 wanderHeading{0, 0};
    };
    struct Shot : Actor {
        double born = 0;
        bool seen = false, settled = false, spent = false;
    };
    class Contacts : public b2ContactListener {
    public:
        explicit Contacts(BareWorld& w) : w_(w) {}
        void BeginContact(b2Contact* c) override;

    private:
        BareWorld& w_;
    };

    void addEnemy(b2Vec2 at);
    b2Vec2 wander(Enemy& e);
    float random(float min, float max);
    void addShot();
    bool inView(b2Vec2 p, float halfWidth, float halfHeight) const;

    StressLayout layout_;
    b2World world_{b2Vec2(0.0f, -9.81f)};
    Contacts contacts_{*this};
    b2Body* player_ = nullptr;
    std::vector<std::unique_ptr<Enemy>> enemies_;
    std::vector<std::unique_ptr<Shot>> shots_;
    std::vector<Enemy*> dying_;
    std::vector<b2Vec2> spots_;
    double clock_ = 0;
    float viewX_ = 0;
    long shotCount_ = 0;
    std::size_t nextSpot_ = 0;
    std::uint32_t random_ = 1;
    StressCounts counts_;
};

}  // namespace dustup::bench
