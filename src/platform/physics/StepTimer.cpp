// Box2D times each step for a profile (b2World::GetProfile) that nothing here reads, reading the
// system clock eight times a step: a tenth of a microsecond a reading on these machines, some
// 7 % of a headless playthrough. The library calls its timer through its own table of symbols,
// which a program's definitions take the place of, so the timer below reads no clock and the
// profile holds zeros. Built from source (the web build), the library's timer is left unlinked.
#include <box2d/b2_timer.h>

b2Timer::b2Timer() = default;

void b2Timer::Reset() {}

float b2Timer::GetMilliseconds() const { return 0; }
