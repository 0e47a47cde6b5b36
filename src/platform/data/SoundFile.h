#pragma once
// Sounds recorded as WAV or Ogg Vorbis files: checked and measured as they are read, kept as
// their bytes for the audio output to play (docs/sounds.md).
#include <string>

namespace dustup {

// What a sound file may be (docs/limits.md).
constexpr std::size_t kMaxSoundFileBytes = 16 << 20;
constexpr double kMaxSoundSeconds = 600;
constexpr int kMinSoundRate = 8000, kMaxSoundRate = 96000;
constexpr int kMaxSoundChannels = 2;

// Reads the whole of a WAV or Ogg Vorbis file's bytes (every sample decoded, so a file broken
// part way is found) and gives its length in seconds. False, with `error` saying why, for a
// broken file, another format, or one past the limits above.
bool measureSoundFile(const std::string& bytes, float& seconds, std::string& error);

}  // namespace dustup
