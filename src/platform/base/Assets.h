#pragma once
// Shared, read-only resources that level data names: sprites, sound clips, fonts (templates,
// which hold objects, are in core/Template.h).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace dustup {

struct Sprite {
    std::string path;
    int width = 0, height = 0;        // pixels
    float pixelsPerUnit = 16;         // pixels per world unit
    std::vector<std::uint32_t> rgba;  // width * height pixels, row 0 at the top; may be empty
};
using SpriteRef = std::shared_ptr<const Sprite>;

struct AudioClip {
    std::string path;
    std::string source;     // the sound's parameter text, turned into samples by the audio output
    std::string recording;  // or a WAV or Ogg Vorbis file's bytes, played as they are
    float length = 0;       // seconds
};
using AudioClipRef = std::shared_ptr<const AudioClip>;

struct Font {
    std::string path;
};
using FontRef = std::shared_ptr<const Font>;

}  // namespace dustup
