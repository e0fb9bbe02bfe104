#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Borin developers
# SPDX-License-Identifier: Zlib
"""Cuts the faces the game draws down to the characters it can show, for the builds that bring
their own fonts (the browser and the phones, which have no fontconfig).

    bundle_fonts.py [SOURCE_TREE [OUT_DIR]]     (default: this tree, and its fonts/)

Reads the desktop's faces from Debian's packages: Liberation Sans, regular and bold (Arial's
metrics: "Arial" and "Arial-BoldMT" are the names the game asks for), and WenQuanYi Micro Hei, the
Chinese face (the first of its collection). Each keeps printable ASCII and the characters of the
game's own texts (src/app and the layouts in res/) that it has. A cut face is a modified font, so
each gets a name of its own, as the fonts' licences ask: Borin Sans and Borin Hei. faces.txt lists
the files, for the engine's finder, which cannot list a folder of an Android package's assets.
The output does not depend on when or where it is made: the files in fonts/ are kept in git, and a
test makes them again and compares.
"""
import io
import logging
import sys
from pathlib import Path

from fontTools import subset

LIBERATION = Path("/usr/share/fonts/truetype/liberation2")
CHINESE_COLLECTION = Path("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc")


class Face:
    def __init__(self, source, number, family, style, file_name, postscript, origin):
        self.source = source          # the face as Debian ships it
        self.number = number          # its face in a collection
        self.family = family          # the cut face's own name
        self.style = style
        self.file_name = file_name
        self.postscript = postscript
        self.origin = origin          # what it was cut from, for its description


FACES = [
    Face(LIBERATION / "LiberationSans-Regular.ttf", 0, "Borin Sans", "Regular", "BorinSans-Regular.ttf",
         "BorinSans-Regular", "Liberation Sans"),
    Face(LIBERATION / "LiberationSans-Bold.ttf", 0, "Borin Sans", "Bold", "BorinSans-Bold.ttf",
         "BorinSans-Bold", "Liberation Sans Bold"),
    Face(CHINESE_COLLECTION, 0, "Borin Hei", "Regular", "BorinHei.ttf", "BorinHei", "WenQuanYi Micro Hei"),
]

# The names a modified version must not carry: family, unique id, full name, PostScript name,
# typographic family and style, the Mac's compatible full name. All others stay (copyright,
# trademark, maker, designer, licence).
RENAMED_IDS = {1, 2, 3, 4, 6, 16, 17, 18}
DESCRIPTION_ID = 10


def game_characters(tree):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    texts = sorted(list((tree / "src" / "app").rglob("*.cpp")) + list((tree / "src" / "app").rglob("*.h")) +
                   list((tree / "res").rglob("*.json")))
    for path in texts:
        chars.update(c for c in path.read_text(encoding="utf-8") if ord(c) > 0x7F and c.isprintable())
    return "".join(sorted(chars))


def rename(font, face):
    name = font["name"]
    version = name.getDebugName(5) or ""
    description = name.getDebugName(DESCRIPTION_ID) or ""
    name.names = [record for record in name.names if record.nameID not in RENAMED_IDS | {DESCRIPTION_ID}]
    full = face.family if face.style == "Regular" else f"{face.family} {face.style}"
    cut = f"Cut down for the game Borin to the characters it shows, from {face.origin} ({version})."
    for name_id, text in [(1, face.family), (2, face.style), (3, f"{full}: {face.origin} {version}, cut for Borin"),
                          (4, full), (6, face.postscript), (DESCRIPTION_ID, f"{cut} {description}".strip())]:
        name.setName(text, name_id, 3, 1, 0x409)  # Windows, Unicode BMP, English: the only names kept


def cut(face, characters):
    options = subset.Options()
    options.font_number = face.number
    options.layout_features = ["*"]  # kerning and the rest draw as the whole face does
    options.legacy_kern = True       # SDL_ttf kerns by the old kern table, which is dropped otherwise
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    font = subset.load_font(str(face.source), options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=characters)
    subsetter.subset(font)
    rename(font, face)
    data = io.BytesIO()
    subset.save_font(font, data, options)
    return data.getvalue()


def write_if_changed(path, data):
    """Leaves an unchanged file alone, so that the builds do not pack the fonts again for nothing."""
    if not path.exists() or path.read_bytes() != data:
        path.write_bytes(data)


def main():
    if len(sys.argv) > 3 or (len(sys.argv) > 1 and sys.argv[1].startswith("-")):
        sys.exit(__doc__.strip())
    tree = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent
    out = Path(sys.argv[2]) if len(sys.argv) > 2 else tree / "fonts"
    out.mkdir(parents=True, exist_ok=True)
    logging.getLogger("fontTools.subset").setLevel(logging.ERROR)  # a table it drops is no news
    characters = game_characters(tree)
    for face in FACES:
        write_if_changed(out / face.file_name, cut(face, characters))
    write_if_changed(out / "faces.txt", "".join(face.file_name + "\n" for face in FACES).encode())


if __name__ == "__main__":
    main()
