#pragma once
// The time spent inside Box2D's own step, in every world of this program: the bench defines
// `b2World::Step` itself (a program's definition takes the place of the shared library's), reads
// the clock around the library's own and adds it up here.
namespace dustup::bench {

// Seconds spent in b2World::Step since the program started.
double stepSeconds();

}  // namespace dustup::bench
