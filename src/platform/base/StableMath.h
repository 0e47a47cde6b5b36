#pragma once
// Sine, cosine and inverse tangents that give the same bits on every build. The C libraries'
// own differ in the last bit between builds (the native one's and the WebAssembly one's), and a
// replay recorded on one is checked, to the bit, on the other (docs/replays.md). Computed in
// double precision with plain arithmetic: within about one unit in the last place of a float.

namespace dustup {

float stableSin(float radians);
float stableCos(float radians);
// atan2's results, signed zeros and special cases included.
float stableAtan2(float y, float x);
float stableAcos(float x);

}  // namespace dustup
