#pragma once

namespace dustup::bench {

// Microseconds per frame of level one (the median over `levels` loads of 200 frames each),
// headless or drawn to an offscreen picture as well.
double levelOneFrameMicros(bool drawn, int levels);

}  // namespace dustup::bench
