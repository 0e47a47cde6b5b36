/*
 * Finds sprites, sounds and fonts by their path under the content folder and keeps what it loads,
 * so later requests for the same path share one object. Files are read through read(), which
 * checks the path's text, follows links and checks that the real file is still under the root;
 * font files are only located, with the same checks made in font(). A sprite file is kept whole,
 * with all its frames or its error, while a sound or font that fails is tried again at the next
 * request. The maps fill during look-ups without a lock, so calls must not overlap between
 * threads.
 */
#include "platform/data/AssetStore.h"

#include <array>
#include <fstream>
#include <functional>

#include "platform/base/TextFile.h"
#include "platform/data/PictureFile.h"
#include "platform/data/SoundFile.h"
#include "platform/media/SoundParams.h"

namespace dustup {

namespace {

// Both ends are allowed. The message in setPixelsPerUnit prints them as integers, so they should
// stay whole numbers.
constexpr float kMinPixelsPerUnit = 1, kMaxPixelsPerUnit = 1024;

// Returns a view into the same text, empty for a blank line. Dropping "\r" lets files with Windows
// line ends read alike. Pixel rows pass through here too, so a clear pixel at either edge of a row
// must be written '.', as a space there is cut off.
std::string_view trim(std::string_view s) {
    auto b = s.find_first_not_of(" \t\r");
    if (b == std::string_view::npos) return {};
    auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// "#rrggbb" or "#rrggbbaa" to 0xAABBGGRR (bytes r, g, b, a in memory order).
bool parseColour(std::string_view text, std::uint32_t& out) {
    // The length test comes first, so text[0] exists and the digits can't overflow 32 bits: there
    // are six or eight of them.
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    std::uint32_t v = 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        char c = text[i];
        int d = (c >= '0' && c <= '9')   ? c - '0'
                : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                         : -1;
        if (d < 0) return false;
        v = v * 16 + static_cast<std::uint32_t>(d);
    }
    // Six digits get full alpha. "#1a1c2c" becomes 0x1a1c2cff here, and the bytes are then turned
    // round to give 0xff2c1c1a.
    if (text.size() == 7) v = (v << 8) | 0xFF;
    std::uint32_t r = (v >> 24) & 0xFF, g = (v >> 16) & 0xFF, b = (v >> 8) & 0xFF, a = v & 0xFF;
    out = r | (g << 8) | (b << 16) | (a << 24);
    return true;
}

// Reads a sprite file's text line by line: a header of keywords, colour lines and pixel blocks,
// each block one frame.
class SpriteTextReader {
public:
    using ReadPalette = std::function<std::string(const std::string&)>;

    // The reader keeps references to all three arguments, so they must outlive it. It is made for
    // one text: its palette, frames and section are not reset between reads. '.' and ' ' count as
    // known from the start, with the zero colour that the palette is filled with.
    SpriteTextReader(const std::string& path, const ReadPalette& readPalette, std::string& error)
        : path_(path), readPalette_(readPalette), error_(error) {
        inPalette_[static_cast<unsigned char>('.')] = inPalette_[static_cast<unsigned char>(' ')] = true;
    }

    // The frames, or none with the error set.
    std::vector<SpriteRef> read(const std::string& text) {
        // The rows gathered below are views into this text, so it must stay alive and unchanged
        // until the last frame is finished.
        TextLines lines{text};
        std::string_view line;
        int lineNo = 0;
        while (lines.next(line)) {
            ++lineNo;
            line = trim(line);
            // Inside a block a line starting with '#' is a row of pixels, not a comment. The line
            // that ends the block isn't used up: it goes on to be read as a header line, so
            // "pixels" straight after a frame starts the next one.
            if (section_ == Section::Pixels) {
                if (!endsPixels(line)) {
                    // Problems of a frame are found only when its block ends, so the first row's
                    // line is kept for the message.
                    if (rows_.empty()) rowsLine_ = lineNo;
                    rows_.push_back(line);
                    continue;
                }
                if (std::string e = finishFrame(); !e.empty()) return fail(rowsLine_, e);
                section_ = Section::Header;
            }
            if (line.empty() || line[0] == '#') continue;
            if (std::string e = headerLine(line); !e.empty()) return fail(lineNo, e);
        }
        // The text may end without a blank line after its last block.
        if (section_ == Section::Pixels)
            if (std::string e = finishFrame(); !e.empty()) return fail(rowsLine_, e);
        if (frames_.empty()) return fail(lineNo, "no pixels block");
        // frames_ is a member, so without the move the list would be copied. The reader has no
        // frames afterwards.
        return std::move(frames_);
    }

private:
    // Colour lines are taken only in Colours. A palette, a ppu line or a finished frame returns to
    // Header, so more colours then need another "colours" line.
    enum class Section { Header, Colours, Pixels };

    std::vector<SpriteRef> fail(int line, const std::string& msg) {
        error_ = "line " + std::to_string(line) + ": " + msg;
        return {};
    }

    // Pixel rows are indented; a blank line or a keyword ends the block.
    static bool endsPixels(std::string_view line) {
        // A row of pixels therefore can't spell a keyword: palette characters that happen to form
        // "pixels" would end the block.
        return line.empty() || line == "pixels" || line == "colours" || line.starts_with("ppu ") ||
               line.starts_with("use ");
    }

    // A line outside a pixels block: "" when taken, otherwise the problem.
    std::string headerLine(std::string_view line) {
        // Keywords can't be mistaken for colour lines, which have a space as their second
        // character.
        if (line == "colours") {
            section_ = Section::Colours;
        } else if (line == "pixels") {
            section_ = Section::Pixels;
        } else if (line.starts_with("ppu ")) {
            return setPixelsPerUnit(line.substr(4));
        } else if (line.starts_with("use ")) {
            return usePalette(std::string(trim(line.substr(4))));
        } else if (section_ == Section::Colours) {
            return paletteLine(line);
        } else {
            return "unexpected '" + (line.size() > 40 ? std::string(line.substr(0, 40)) + "..." : std::string(line)) +
                   "'";
        }
        return {};
    }

    std::string setPixelsPerUnit(std::string_view value) {
        try {
            // stof reads the number at the start of the text and throws when there is none or it
            // is out of a float's range.
            ppu_ = std::stof(std::string(value));
        } catch (...) {
            return "ppu needs a number";
        }
        // The negated test also refuses NaN, which stof accepts as a number. The new value applies
        // to frames finished from here on; earlier ones keep theirs.
        if (!(ppu_ >= kMinPixelsPerUnit && ppu_ <= kMaxPixelsPerUnit))
            return "ppu must be a number from " + std::to_string(static_cast<int>(kMinPixelsPerUnit)) + " to " +
                   std::to_string(static_cast<int>(kMaxPixelsPerUnit));
        section_ = Section::Header;
        return {};
    }

    // "use NAME": every colour line of a palette file.
    std::string usePalette(const std::string& name) {
        std::string paletteText = readPalette_(name);
        // The callback reports failure as empty text, so an empty palette file gets this message
        // too.
        if (paletteText.empty()) return "cannot read palette '" + name + "'";
        TextLines paletteLines{paletteText};
        std::string_view pl;
        while (paletteLines.next(pl)) {
            pl = trim(pl);
            if (pl.empty() || pl[0] == '#') continue;
            // Colours are added to those already known, and a repeated character takes the newer
            // colour. Lines starting with '#' are comments, so '#' itself can't be given a colour.
            if (std::string e = paletteLine(pl); !e.empty()) return "palette '" + name + "': " + e;
        }
        section_ = Section::Header;
        return {};
    }

    // "K #1a1c2c": one character, then its colour.
    std::string paletteLine(std::string_view line) {
        // Guarantees a key, a space and at least one more character, which the substr(2) below
        // relies on.
        if (line.size() < 3 || line[1] != ' ') return "expected a colour line like 'K #1a1c2c'";
        std::uint32_t colour;
        if (!parseColour(trim(line.substr(2)), colour)) return "bad colour '" + std::string(trim(line.substr(2))) + "'";
        // A plain char may be negative for bytes above 127, which would index outside the tables.
        const auto key = static_cast<unsigned char>(line[0]);
        palette_[key] = colour;
        inPalette_[key] = true;
        return {};
    }

    // The pixels block read so far as the next frame.
    std::string finishFrame() {
        if (rows_.empty()) return "a pixels block with no rows";
        std::size_t width = rows_[0].size();
        auto sprite = std::make_shared<Sprite>();
        // The first frame has the file's bare path and the next ones add their number: "x.sprite",
        // "x.sprite:1", "x.sprite:2".
        sprite->path = path_ + (frames_.empty() ? "" : ":" + std::to_string(frames_.size()));
        sprite->width = static_cast<int>(width);
        sprite->height = static_cast<int>(rows_.size());
        sprite->pixelsPerUnit = ppu_;
        sprite->rgba.reserve(width * rows_.size());
        for (std::size_t r = 0; r < rows_.size(); ++r) {
            // Each row must be as wide as the first, so that rgba holds exactly width * height
            // pixels, row after row from the top.
            if (rows_[r].size() != width)
                return "row " + std::to_string(r + 1) + " of the frame is " + std::to_string(rows_[r].size()) +
                       " pixels wide, the first is " + std::to_string(width);
            for (char c : rows_[r]) {
                const auto key = static_cast<unsigned char>(c);
                // Needs its own table, because a colour of 0 is a valid clear pixel and can't
                // stand for "not in the palette".
                if (!inPalette_[key]) return std::string("colour '") + c + "' is not in the palette";
                sprite->rgba.push_back(palette_[key]);
            }
        }
        frames_.push_back(std::move(sprite));
        // The next block must start with no rows, both for its height and for read() to note its
        // first line.
        rows_.clear();
        return {};
    }

    const std::string& path_;
    const ReadPalette& readPalette_;
    std::string& error_;
    // By character: its colour, and whether the palette has it ('.' and ' ' are clear).
    std::array<std::uint32_t, 256> palette_{};
    std::array<bool, 256> inPalette_{};
    // Used by frames that come before any ppu line.
    float ppu_ = 16;
    std::vector<SpriteRef> frames_;
    std::vector<std::string_view> rows_;  // of the current pixels block, in the text
    int rowsLine_ = 0;
    Section section_ = Section::Header;
};

}  // namespace

// On success `error` is left untouched, so the caller should pass an empty one to tell the
// outcomes apart.
std::vector<SpriteRef> parseSpriteText(const std::string& text, const std::string& path,
                                       const std::function<std::string(const std::string&)>& readPalette,
                                       std::string& error) {
    return SpriteTextReader(path, readPalette, error).read(text);
}

AssetStore::AssetStore(std::filesystem::path contentRoot) : root_(std::move(contentRoot)) {
    std::error_code ec;
    // Links in the root itself are followed once, here, so that real file paths can be compared
    // with it. A root that can't be resolved raises no error at this point; its absolute path is
    // used instead.
    realRoot_ = std::filesystem::canonical(root_, ec);
    if (ec) realRoot_ = std::filesystem::absolute(root_, ec).lexically_normal();
}

// Reads a content file into `text`, or returns false with `error` set. `what` only names the kind
// of file in messages. The path's text is judged before the disk is touched, and the real location
// again after links are followed, since a link inside the folder may lead out of it.
bool AssetStore::read(std::string_view path, const char* what, std::string& text, std::string& error,
                      std::size_t maxBytes) const {
    std::string shown(path);
    auto outside = [&] {
        error = std::string(what) + " path '" + shown + "' is outside content/";
        return false;
    };
    if (!staysInside(path)) return outside();
    std::filesystem::path real;
    if (!resolve(shown, real)) {
        error = "cannot read " + std::string(what) + " '" + shown + "'";
        return false;
    }
    // Compares whole path parts and not characters: with the root at /g/content, /g/content/a.png
    // gives "a.png", while /g/content2/a.png gives "../content2/a.png" and is refused.
    std::filesystem::path inside = real.lexically_relative(realRoot_);
    if (inside.empty() || *inside.begin() == "..") return outside();
    std::string problem;
    if (!readTextFile(real, text, problem, maxBytes)) {
        error = "cannot read " + std::string(what) + " '" + shown + "': " + problem;
        return false;
    }
    return true;
}

// The folder's links are followed once per folder (following every link of a path asks the
// system about each of its parts, some 8 microseconds a file); the file itself is looked at
// every time, and followed when it is a link.
bool AssetStore::resolve(const std::string& path, std::filesystem::path& real) const {
    namespace fs = std::filesystem;
    const fs::path relative(path);
    const std::string folder = relative.parent_path().generic_string();
    auto known = realFolders_.find(folder);
    std::error_code ec;
    if (known == realFolders_.end()) {
        fs::path realFolder = fs::canonical(realRoot_ / folder, ec);
        // A folder that fails isn't remembered, so one created later will be found.
        if (ec) return false;
        known = realFolders_.emplace(folder, std::move(realFolder)).first;
    }
    real = known->second / relative.filename();
    // Looks at the entry itself without following it, so a link whose target is gone passes this
    // test and fails in canonical() below.
    const fs::file_status status = fs::symlink_status(real, ec);
    if (ec || !fs::exists(status)) return false;
    // The result may lie outside the content folder; read() is what checks that.
    if (fs::is_symlink(status)) real = fs::canonical(real, ec);
    return !ec;
}

// Judges the text alone. Any ".." part is refused, even in "a/../b", which would end up inside; a
// name such as "a..b" is fine because parts are compared whole.
bool AssetStore::staysInside(std::string_view path) {
    if (path.empty()) return false;
    std::filesystem::path p{std::string(path)};
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

// Gives the file's frames or its error, reading it at the first request. A failure is stored as
// well, so a file mended on disk is not seen until replaceWith(). The reference points into the
// map and must not be kept past that call.
const AssetStore::SpriteFile& AssetStore::spriteFile(const std::string& file) {
    auto it = sprites_.find(file);
    if (it != sprites_.end()) return it->second;
    SpriteFile sf;
    std::string text;
    if (file.ends_with(".png")) {
        if (read(file, "sprite", text, sf.error, kMaxPictureFileBytes)) {
            std::string err;
            sf.frames = decodePictureFrames(text, file, err);
            if (!err.empty()) sf.error = file + ": " + err;
        }
    } else if (read(file, "sprite", text, sf.error)) {
        auto folder = std::filesystem::path(file).parent_path();
        // A palette beside the sprite, else the shared one in the sprites folder.
        auto readPalette = [&](const std::string& name) {
            std::string out, ignored;
            // The name is checked by itself before being joined to a folder. For
            // sprites/a/x.sprite, "use dusk" tries sprites/a/dusk and then sprites/dusk; if
            // neither can be read, the text stays empty and usePalette reports it.
            if (staysInside(name) && !read((folder / name).generic_string(), "palette", out, ignored))
                read("sprites/" + name, "palette", out, ignored);
            return out;
        };
        std::string err;
        sf.frames = parseSpriteText(text, file, readPalette, err);
        if (!err.empty()) sf.error = file + ": " + err;
    }
    return sprites_.emplace(file, std::move(sf)).first->second;
}

SpriteRef AssetStore::sprite(std::string_view path, std::string& error) {
    std::string file(path);
    int frame = 0;
    // The part after the last colon is the frame: "x.sprite:2" gives file "x.sprite" and frame 2.
    // Without a colon it is frame 0.
    if (auto colon = file.rfind(':'); colon != std::string::npos) {
        try {
            frame = std::stoi(file.substr(colon + 1));
        } catch (...) {
            error = "bad frame number in sprite path '" + file + "'";
            return nullptr;
        }
        file.resize(colon);
    }
    const SpriteFile& sf = spriteFile(file);
    if (!sf.error.empty()) {
        error = sf.error;
        return nullptr;
    }
    // stoi accepts a minus sign, so both ends are tested before the cast to an unsigned index.
    if (frame < 0 || frame >= static_cast<int>(sf.frames.size())) {
        error = "sprite '" + file + "' has no frame " + std::to_string(frame);
        return nullptr;
    }
    return sf.frames[static_cast<std::size_t>(frame)];
}

// Takes the file's path without a frame number, as no colon is split off here. A result of 0 with
// `error` set means the file failed.
int AssetStore::spriteFrameCount(std::string_view path, std::string& error) {
    const SpriteFile& sf = spriteFile(std::string(path));
    if (!sf.error.empty()) {
        error = sf.error;
        return 0;
    }
    return static_cast<int>(sf.frames.size());
}

// Takes over everything `fresh` has loaded and drops this store's own entries, remembered folders
// included. The roots stay as they are, so `fresh` should be made for the same content folder.
// Assets already handed out live on with their holders.
void AssetStore::replaceWith(AssetStore&& fresh) {
    realFolders_ = std::move(fresh.realFolders_);
    sprites_ = std::move(fresh.sprites_);
    clips_ = std::move(fresh.clips_);
    fonts_ = std::move(fresh.fonts_);
}

AudioClipRef AssetStore::clip(std::string_view path, std::string& error) {
    auto it = clips_.find(path);
    if (it != clips_.end()) return it->second;
    std::string file(path), text;
    // Recordings are told by their ending; any other file is read as text parameters for a sound.
    if (file.ends_with(".wav") || file.ends_with(".ogg")) return recording(file, error);
    if (!read(file, "sound", text, error)) return nullptr;
    SoundParams params;
    std::string err;
    if (!parseSoundParams(text, params, err)) {
        error = file + ": " + err;
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->path = file;
    clip->source = text;
    // The text itself is kept with the clip; the parsed parameters serve here only to check it and
    // work out the length.
    clip->length = params.duration();
    clips_.emplace(file, clip);
    return clip;
}

// Called by clip() once its look-up has missed. The bytes are read straight into the new clip,
// which joins the map only after its length could be measured.
AudioClipRef AssetStore::recording(const std::string& file, std::string& error) {
    auto clip = std::make_shared<AudioClip>();
    if (!read(file, "sound", clip->recording, error, kMaxSoundFileBytes)) return nullptr;
    std::string err;
    if (!measureSoundFile(clip->recording, clip->length, err)) {
        error = file + ": " + err;
        return nullptr;
    }
    clip->path = file;
    clips_.emplace(file, clip);
    return clip;
}

FontRef AssetStore::font(std::string_view name, std::string& error) {
    auto it = fonts_.find(name);
    if (it != fonts_.end()) return it->second;
    std::string file(name);
    // Tested here because the name is joined to folders below without going through read().
    if (!staysInside(file)) {
        error = "font '" + file + "' is outside content/";
        return nullptr;
    }
    // A pixel font is a sprite file of glyphs (docs/art.md), named by its sprite path.
    if (file.starts_with("sprites/") && file.ends_with(".sprite")) {
        // Loads the file only to be sure it is a readable sprite; the frames stay in the sprite
        // map, and the font keeps just the path.
        if (!sprite(file, error)) return nullptr;
        auto font = std::make_shared<Font>();
        font->path = file;
        fonts_.emplace(file, font);
        return font;
    }
    // The content's own fonts folder (links followed, as for every content file), then the
    // system's DejaVu fonts.
    std::error_code ec;
    std::filesystem::path own = std::filesystem::canonical(root_ / "fonts" / file, ec);
    std::filesystem::path inside = ec ? std::filesystem::path() : own.lexically_relative(realRoot_);
    // A missing file leaves `inside` empty, and a link that leads out gives "..". Either way the
    // content's candidate is dropped and the system's folder is tried.
    if (inside.empty() || *inside.begin() == "..") own.clear();
    std::filesystem::path candidates[] = {own, "/usr/share/fonts/truetype/dejavu/" + file};
    for (const auto& c : candidates) {
        if (!c.empty() && std::filesystem::is_regular_file(c, ec)) {
            auto font = std::make_shared<Font>();
            font->path = c.string();
            fonts_.emplace(file, font);
            return font;
        }
    }
    error = "font '" + file + "' not found";
    return nullptr;
}

}  // namespace dustup
