/*
 * Turns the bytes of a PNG into sprite frames, in builds that define DUSTUP_ARTIST_FILES;
 * elsewhere the same function only reports an error. The header is read first and its size
 * checked, then the pixels are decoded into one buffer, which cutFrames copies into separate
 * sprites. A failure returns an empty list with the reason in `error`.
 */
#include "platform/data/PictureFile.h"

#include <cstring>
#include <memory>

#ifdef DUSTUP_ARTIST_FILES
#include <png.h>
#endif

namespace dustup {

namespace {

// Square frames as tall as the picture, left to right, when they fill its width exactly.
std::vector<SpriteRef> cutFrames(const std::vector<std::uint32_t>& rgba, int width, int height,
                                 const std::string& path) {
    // A 64 x 16 picture gives side 16 and 4 frames. A 20 x 16 one leaves a remainder of 4, so side
    // becomes 20 and it stays one frame, as does a picture taller than wide.
    int side = width % height == 0 ? height : width;
    int count = width / side;
    std::vector<SpriteRef> frames;
    for (int f = 0; f < count; ++f) {
        auto s = std::make_shared<Sprite>();
        s->path = f == 0 ? path : path + ":" + std::to_string(f);  // as the text form names them
        s->width = side;
        s->height = height;
        s->rgba.resize(static_cast<std::size_t>(side) * static_cast<std::size_t>(height));
        // The strip's rows hold all frames side by side, so each frame is copied a row at a time:
        // in a 64 x 16 strip, row 1 of frame 2 starts at pixel 64 + 32 = 96.
        for (int y = 0; y < height; ++y)
            std::memcpy(&s->rgba[static_cast<std::size_t>(y) * side],
                        &rgba[static_cast<std::size_t>(y) * width + static_cast<std::size_t>(f) * side],
                        static_cast<std::size_t>(side) * sizeof(std::uint32_t));
        frames.push_back(std::move(s));
    }
    return frames;
}

}  // namespace

#ifdef DUSTUP_ARTIST_FILES

std::vector<SpriteRef> decodePictureFrames(const std::string& bytes, const std::string& path, std::string& error) {
    png_image image;
    // libpng's simplified reader needs the struct zeroed and its version set before the first
    // call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        error = std::string("not a PNG picture (") + image.message + ")";
        return {};
    }
    // Refused before a pixel is decoded, so that a huge header costs nothing.
    const int width = static_cast<int>(image.width), height = static_cast<int>(image.height);
    if (image.width > kMaxPictureSide || image.height > kMaxPictureSide) {
        png_image_free(&image);
        error = "picture of " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                " pixels; at most " + std::to_string(kMaxPictureSide) + " on a side";
        return {};
    }
    // 2048 x 8 makes exactly 256 frames and passes; 2048 x 4 would make 512 and is refused.
    if (width % height == 0 && width / height > kMaxPictureFrames) {
        png_image_free(&image);
        error = "a strip of more than " + std::to_string(kMaxPictureFrames) + " frames";
        return {};
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint32_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // A row stride of 0 lets libpng pack the rows without padding, which is the layout cutFrames
    // indexes.
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        error = std::string("broken PNG picture (") + image.message + ")";
        png_image_free(&image);
        return {};
    }
    return cutFrames(rgba, width, height, path);
}

#else

std::vector<SpriteRef> decodePictureFrames(const std::string&, const std::string&, std::string& error) {
    error = "PNG pictures are read by the desktop builds only";
    return {};
}

#endif

}  // namespace dustup
