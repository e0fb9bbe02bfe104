#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Borin developers
# SPDX-License-Identifier: Zlib
"""Puts the fonts the desktop finds through fontconfig into one folder for the page.

    bundle_fonts.py OUT_DIR TEXT_FILE...

Liberation Sans (Arial's metrics) goes in as Debian ships it. WenQuanYi Micro Hei, the Chinese face,
is cut down to the characters the game's own texts hold (the TEXT_FILEs, read as UTF-8) and printable
ASCII, which Chinese lines mix in: the whole collection is 5 MB, the game shows a few dozen glyphs.
"""
import io
import sys
from pathlib import Path

from fontTools import subset

LIBERATION = Path("/usr/share/fonts/truetype/liberation2")
LATIN_FACES = ["LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf"]
CHINESE_COLLECTION = Path("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc")
CHINESE_FACE = "wqy-microhei-game.ttf"


def game_characters(paths):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for path in paths:
        chars.update(c for c in Path(path).read_text(encoding="utf-8") if ord(c) > 0x7F and c.isprintable())
    return "".join(sorted(chars))


def write_if_changed(path, data):
    """Leaves an unchanged file alone, so the build does not pack the fonts again for nothing."""
    if not path.exists() or path.read_bytes() != data:
        path.write_bytes(data)


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__.strip())
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    for name in LATIN_FACES:
        write_if_changed(out / name, (LIBERATION / name).read_bytes())

    options = subset.Options()
    options.font_number = 0  # the proportional face, not the monospaced one beside it
    options.layout_features = ["*"]
    options.name_IDs = ["*"]  # the family name is how the engine finds the face
    options.notdef_outline = True
    font = subset.load_font(str(CHINESE_COLLECTION), options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=game_characters(sys.argv[2:]))
    subsetter.subset(font)
    data = io.BytesIO()
    subset.save_font(font, data, options)
    write_if_changed(out / CHINESE_FACE, data.getvalue())


if __name__ == "__main__":
    main()
