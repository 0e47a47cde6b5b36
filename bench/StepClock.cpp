/*
 * Puts a timer around Box2D's step for the whole program: the b2World::Step defined here forwards
 * to the library's and adds the elapsed time to one running total, so callers take the difference
 * of two readings.
 */
#include "StepClock.h"

#include <box2d/b2_world.h>
#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace dustup::bench {
namespace {

double stepTotal = 0;

using LibraryStep = void (*)(b2World*, float, int32, int32);

// The library's own step, found past this program's definition.
LibraryStep libraryStep() {
    static const LibraryStep step = [] {
        // RTLD_NEXT skips this program's own Step; a plain lookup could find it again and recurse
        // without end.
        void* found = dlsym(RTLD_NEXT, "_ZN7b2World4StepEfii");
        if (!found) {
            std::fprintf(stderr, "dustup_bench: Box2D's b2World::Step not found: %s\n", dlerror());
            std::abort();
        }
        return reinterpret_cast<LibraryStep>(found);
    }();
    return step;
}

}  // namespace

double stepSeconds() { return stepTotal; }

}  // namespace dustup::bench

void b2World::Step(float timeStep, int32 velocityIterations, int32 positionIterations) {
    using Clock = std::chrono::steady_clock;
    auto start = Clock::now();
    dustup::bench::libraryStep()(this, timeStep, velocityIterations, positionIterations);
    dustup::bench::stepTotal += std::chrono::duration<double>(Clock::now() - start).count();
}
