#pragma once
// Our effect synthesiser: turns sound parameters into 16-bit mono samples.
#include <cstdint>
#include <vector>

#include "platform/media/SoundParams.h"

namespace dustup {

constexpr int kSampleRate = 44100;

std::vector<std::int16_t> synthesise(const SoundParams& params, int sampleRate = kSampleRate);

}  // namespace dustup
