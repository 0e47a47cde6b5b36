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
    // share of the crowd in view, the same hits, deaths and effects per body.
    // The crowd's outer radius: rings 1.6 units apart from 3 units out (see enemyPositions) fill a
    // disk of this radius.
    float arena() const { return std::sqrt(1.6f * 1.6f * static_cast<float>(enemies) / 3.14159265f + 9) + 0.8f; }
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
// A shot burns out after this long unless it hits or leaves the view first: its path is the same
// length in arenas of every size, so a shot meets as many enemies in each.
constexpr float kShotFuse = 0.5f;
// Shots' paths are centred on points spread evenly over a disk this many times the arena's
// radius, which reaches past the crowd by more than half a path at every size: every part of
// the crowd is then crossed by as many shots a second in arenas of every size.
constexpr float kShotSpread = 1.2f;
// The scene is seen from above: gravity only pulls the dead, and this weakly, so that they sink a
// few units among the crowd (in arenas of every size alike) and not a long way below it.
constexpr float kGravity = -0.25f;

// The short bursts a hit leaves (an impact at the shot, a hurt effect at the enemy) and a death
// (a coin): particles for this long, living this long, at this rate.
constexpr float kEffectDuration = 0.1f, kEffectLifetime = 0.3f, kEffectRate = 60;
// The enemies' animation: four frames a state at this rate; and their flicker's waits.
constexpr float kAnimationFrameRate = 10;
constexpr int kAnimationFrames = 4;
constexpr float kFlickerMin = 0.3f, kFlickerMax = 0.9f;

// Where the camera's centre is at game time `t`.
inline float cameraX(const StressLayout& layout, double t) {
    return layout.sweep() * static_cast<float>(std::sin(t * 6.2831853 / kSweepSeconds));
}
// Where enemies stand: rings around the character from 3 units out, 1.6 units apart.
std::vector<b2Vec2> enemyPositions(const StressLayout& layout);
// Where the n-th shot starts and where it heads: each shot's path is centred on a point of the
// disk of kShotSpread times the arena (spread evenly over it). The scene opens with its shots spread along their paths,
// as if they had been flying for a while: `age` is the time a shot has flown already.
struct ShotStart {
    b2Vec2 at, heading;
    float age = 0;
};
ShotStart shotStart(const StressLayout& layout, long n);

// Builds the scene into a fresh world: camera, registries, character, gunner, enemies.
std::unique_ptr<World> buildStressWorld(const StressLayout& layout);
// What the scene did, for the report and for comparing the two worlds.
struct StressCounts {
    long hits = 0, shotsFired = 0, deaths = 0, sounds = 0;
    long particles = 0;  // alive at the end
};
StressCounts stressCounts(World& world);

// The same game on a plain b2World. frame() runs what a frame of the scene does: one step,
// the contacts, the rules the components apply, and what changes the picture: the effects'
// particles, the enemies' animation frames and flicker.
class BareWorld {
public:
    explicit BareWorld(const StressLayout& layout);
    void frame();
    StressCounts counts() const;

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
        // The picture: animation state, time in it and frame shown; the flicker's wait and alpha.
        bool moving = false, mirrored = false, walking = false;
        float stateTime = 0, flickerIn = 0, alpha = 1, healthShown = 1;
        int frameShown = 0;
    };
    struct Particle {
        b2Vec2 position, velocity;
        float age = 0;
    };
    struct Emitter {
        b2Vec2 at;
        double startedAt = 0;
        float owed = 0;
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
    void animate(Enemy& e);
    void moveParticles();

    StressLayout layout_;
    b2World world_{b2Vec2(0.0f, kGravity)};
    Contacts contacts_{*this};
    b2Body* player_ = nullptr;
    std::vector<std::unique_ptr<Enemy>> enemies_;
    std::vector<std::unique_ptr<Shot>> shots_;
    std::vector<Enemy*> dying_;
    std::vector<Emitter> emitters_;
    std::vector<Particle> particles_;
    std::vector<b2Vec2> spots_;
    double clock_ = 0;
    float viewX_ = 0;
    long shotCount_ = 0;
    std::size_t nextSpot_ = 0;
    std::uint32_t random_ = 1;
    StressCounts counts_;
};

}  // namespace dustup::bench
