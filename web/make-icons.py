#!/usr/bin/env python3
"""Draws the page's app icons from the character's sprite (its first frame, the standing one).

usage: make-icons.py SPRITE OUT_DIR
Writes icon-192.png and icon-512.png (the character on a rounded tile of the game's dusk colour)
and icon-maskable.png (full bleed, the character inside the middle the platforms never crop).
Standard library only: the sprite's text format (docs/sprites.md) is read here, the PNGs written
with zlib.
"""
import os
import re
import struct
import sys
import zlib

BACKGROUND = (0x3b, 0x2d, 0x3f)  # the palette's dark violet, as the page's theme colour
TILE = (0xe0, 0x7b, 0x39)         # the palette's orange, behind the character


def read_sprite(path):
    """The first frame's rows and the colours its letters name (its own over the shared palette)."""
    colours = {}
    frames, current, section = [], None, None
    folder = os.path.dirname(path)
    with open(path) as f:
        lines = f.read().splitlines()
    for line in lines:
        text = line.split("#", 1)[0].rstrip() if not re.match(r"^\s*\S\s+#[0-9a-fA-F]{6}", line) else line.strip()
        if not text.strip():
            continue
        words = text.split()
        if words[0] == "use":
            shared = read_palette(os.path.join(folder, words[1]))
            colours = {**shared, **colours}
        elif words[0] in ("colours", "pixels") and len(words) == 1:
            section = words[0]
            if section == "pixels":
                current = []
                frames.append(current)
        elif section == "colours" and len(words) == 2:
            colours[words[0]] = hex_colour(words[1])
        elif section == "pixels":
            current.append(words[0])
        else:
            section = None
    if not frames or not frames[0]:
        raise SystemExit(f"{path}: no pixels")
    return frames[0], colours


def read_palette(path):
    found = {}
    with open(path) as f:
        for line in f:
            words = line.split()
            if len(words) == 2 and len(words[0]) == 1 and words[1].startswith("#"):
                found[words[0]] = hex_colour(words[1])
    return found


def hex_colour(text):
    return tuple(int(text[i:i + 2], 16) for i in (1, 3, 5))


def draw(rows, colours, size, share, rounded):
    """A size x size picture: the sprite scaled by whole pixels to `share` of the side, centred,
    on a tile (rounded corners and transparent around them, or full bleed)."""
    pixel = max(1, int(size * share) // max(len(rows), max(len(r) for r in rows)))
    left = (size - pixel * max(len(r) for r in rows)) // 2
    top = (size - pixel * len(rows)) // 2
    radius = size // 5 if rounded else 0
    lines = []
    for y in range(size):
        line = bytearray()
        for x in range(size):
            colour, alpha = TILE, 255
            dx, dy = max(radius - x, x - (size - 1 - radius), 0), max(radius - y, y - (size - 1 - radius), 0)
            if radius and dx * dx + dy * dy > radius * radius:
                colour, alpha = BACKGROUND, 0
            sy, sx = (y - top) // pixel, (x - left) // pixel
            if 0 <= y - top and sy < len(rows) and 0 <= x - left and sx < len(rows[sy]):
                letter = rows[sy][sx]
                if letter != "." and letter in colours:
                    colour, alpha = colours[letter], 255
            line += bytes(colour) + bytes([alpha])
        lines.append(bytes([0]) + bytes(line))
    return png(size, size, b"".join(lines))


def png(width, height, raw):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    rows, colours = read_sprite(sys.argv[1])
    os.makedirs(sys.argv[2], exist_ok=True)
    # The maskable one keeps the character inside the middle 60 %, which every mask leaves.
    for name, size, share, rounded in (("icon-192.png", 192, 0.8, True), ("icon-512.png", 512, 0.8, True),
                                       ("icon-maskable.png", 512, 0.56, False)):
        with open(os.path.join(sys.argv[2], name), "wb") as f:
            f.write(draw(rows, colours, size, share, rounded))


if __name__ == "__main__":
    main()
