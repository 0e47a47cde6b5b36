// The yardstick of the headless program's start: a program linking the libraries `dustup` links
// (Box2D and the C++ library) that makes one Box2D world, steps it once and exits.
#include <box2d/b2_world.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    b2World world(b2Vec2(0, 0));
    world.Step(0.02f, 8, 3);
    std::string name = argc > 0 ? argv[0] : "";
    std::printf("%zu\n", name.size());
    return 0;
}
