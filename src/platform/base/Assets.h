#pragma once
// Shared, read-only resources that level data names: sprites, sound clips, fonts, templates.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace dustup {

class Object;

struct Sprite {
    std::string path;
    int width = 0, height = 0;     // pixels
    float pixelsPerUnit = 16;      // pixels per world unit
    std::vector<std::uint32_t> rgba;  // width * height pixels, row 0 at the top; may be empty
};
using SpriteRef = std::shared_ptr<const Sprite>;

struct AudioClip {
    std::string path;
    std::string source;  // the sound's parameter text, turned into samples by the audio output
    float length = 0;    // seconds
};
using AudioClipRef = std::shared_ptr<const AudioClip>;

struct Font {
    std::string path;
};
using FontRef = std::shared_ptr<const Font>;

// A stored object description from which copies are spawned. The root object and its
// descendants live outside every scene: they are never created, stepped or drawn.
struct Template {
    std::string name;
    std::shared_ptr<Object> root;

    Template() = default;
    Template(const Template&) = delete;
    Template& operator=(const Template&) = delete;
    ~Template();  // releases the tree: references inside it may form loops
};
using TemplateRef = std::shared_ptr<const Template>;

}  // namespace dustup
