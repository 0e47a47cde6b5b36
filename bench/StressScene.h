#pragma once
// The stress scene: a crowd of standard enemies chasing the character and a cloud of player
// shots in flight, everything on screen; and the same bodies and colliders in a bare Box2D
// world with no components, as the yardstick.
#include <box2d/box2d.h>

#include <memory>
#include <vector>

#include "platform/core/World.h"

namespace dustup::bench {

struct StressLayout {
    int enemies = 1000;
    int shots = 2000;
    float enemySpeed = 3;
    float shotSpeed = 10;
};

// Builds the scene into a fresh world: camera, registries, character, enemies, shots.
std::unique_ptr<World> buildStressWorld(const StressLayout& layout);

// Where the layout puts things, shared by both worlds so that they hold the same bodies.
std::vector<b2Vec2> enemyPositions(const StressLayout& layout);
std::vector<b2Vec2> shotPositions(const StressLayout& layout);

// The same bodies in a plain b2World. step() steers the enemies at the character and keeps
// the shots' speed, as the components do, then steps once.
class BareWorld {
public:
    explicit BareWorld(const StressLayout& layout);
    void step(float seconds);

private:
    StressLayout layout_;
    b2World world_{b2Vec2(0.0f, -9.81f)};
    b2Body* player_ = nullptr;
    std::vector<b2Body*> enemies_;
    std::vector<b2Body*> shots_;
};

}  // namespace dustup::bench
