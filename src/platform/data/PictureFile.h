#pragma once
// Sprites drawn as PNG pictures: a picture is read whole and cut into frames (docs/sprites.md).
#include <string>
#include <vector>

#include "platform/base/Assets.h"

namespace dustup {

// What a PNG sprite may be (docs/limits.md).
constexpr std::size_t kMaxPictureFileBytes = 4 << 20;
constexpr int kMaxPictureSide = 2048;
constexpr int kMaxPictureFrames = 256;

// Decodes a PNG file's bytes into the frames of the sprite `path`: a strip of square frames as
// tall as the picture when its width is a whole number of its height, else the whole picture as
// one frame; 16 pixels per unit. Empty, with `error` saying why, for a broken or oversized file.
std::vector<SpriteRef> decodePictureFrames(const std::string& bytes, const std::string& path, std::string& error);

}  // namespace dustup
