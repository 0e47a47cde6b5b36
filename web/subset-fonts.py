#!/usr/bin/env python3
"""Writes the web page's fonts cut down to the characters the game can show: every character of
the given text folders (the content, the translations) and the Latin letters, digits and
punctuation a player's typed name or a number may use. The two DejaVu fonts are 1.4 MB whole
and 62 KB cut, without their hinting programs.

usage: subset-fonts.py OUT_DIR FONT... --texts DIR...
Needs Debian's python3-fonttools.
"""
import os
import sys

from fontTools import subset

# Printable ASCII, Latin-1, Latin Extended-A and the common punctuation (dashes, quotes, the
# ellipsis): every Western European language and whatever a player types.
ALWAYS = [(0x20, 0x7E), (0xA0, 0x17F), (0x2010, 0x2027), (0x2030, 0x203A), (0x20AC, 0x20AC)]
TEXT_SUFFIXES = (".json", ".po", ".txt", ".md")


def characters_of(folders):
    found = set()
    for folder in folders:
        for root, _, names in os.walk(folder):
            for name in names:
                if not name.endswith(TEXT_SUFFIXES):
                    continue
                with open(os.path.join(root, name), encoding="utf-8", errors="ignore") as f:
                    found.update(ord(c) for c in f.read() if c.isprintable())
    for first, last in ALWAYS:
        found.update(range(first, last + 1))
    return found


def main():
    args = sys.argv[1:]
    if "--texts" not in args or args.index("--texts") < 2:
        raise SystemExit(__doc__)
    split = args.index("--texts")
    out_dir, fonts, folders = args[0], args[1:split], args[split + 1:]
    unicodes = sorted(characters_of(folders))
    options = subset.Options()
    options.layout_features = ["kern", "liga"]
    # No hinting programs: FreeType's own hinter draws the letters (half the bytes of the fonts).
    options.hinting = False
    options.name_languages = ["*"]
    os.makedirs(out_dir, exist_ok=True)
    for path in fonts:
        font = subset.load_font(path, options)
        cutter = subset.Subsetter(options)
        cutter.populate(unicodes=unicodes)
        cutter.subset(font)
        out = os.path.join(out_dir, os.path.basename(path))
        subset.save_font(font, out + ".new", options)
        os.replace(out + ".new", out)


if __name__ == "__main__":
    main()
