#!/usr/bin/python3
"""Makes the seeds of the font fuzz target (fuzz/corpus/font): the game's two
fonts, small cuts of DejaVu Sans with each character map format and kerning
table the rasteriser reads, and a few damaged ones of the kinds the font
check refuses. Small fonts leave the fuzzer fewer bytes to wander through.

    scripts/setup.sh --fonts        # once: Debian's python3-fonttools
    tools/fonts/fuzz_seeds.py       # writes fuzz/corpus/font/
"""

import io
import os
import shutil
import struct
import sys

try:
    from fontTools import subset
    from fontTools.ttLib import TTFont, newTable
    from fontTools.ttLib.tables._c_m_a_p import CmapSubtable
    from fontTools.ttLib.tables._k_e_r_n import KernTable_format_0
except ImportError:
    sys.exit("fuzz_seeds.py: needs Debian's python3-fonttools (scripts/setup.sh --fonts), "
             "run with /usr/bin/python3")

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
FONTS = os.path.join(ROOT, "content", "Fonts")
OUT = os.path.join(ROOT, "fuzz", "corpus", "font")
# Kerned pairs, an accented letter made of two glyphs and one of three levels.
TEXT = "AVTWYaeoy.,\u00e9\u01fa"


def small():
    options = subset.Options()
    options.layout_features = ["kern"]
    options.notdef_outline = True
    options.name_IDs = []
    font = TTFont(os.path.join(FONTS, "DejaVuSans.ttf"))
    s = subset.Subsetter(options)
    s.populate(text=TEXT)
    s.subset(font)
    return font


def save(font, name):
    buffer = io.BytesIO()
    font.save(buffer)
    data = buffer.getvalue()
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)
    return bytearray(data)


def with_cmap(font, fmt, platform, encoding):
    mapping = font.getBestCmap()
    table = CmapSubtable.newSubtable(fmt)
    table.platformID, table.platEncID, table.language = platform, encoding, 0
    if fmt == 0:
        table.cmap = {c: g for c, g in mapping.items() if c < 256 and font.getGlyphID(g) < 256}
    elif fmt == 6:
        table.cmap = {c: g for c, g in mapping.items() if 0x41 <= c <= 0x7A}
    else:
        table.cmap = dict(mapping)
    # The rasteriser takes the last Unicode map it finds; the file keeps
    # them sorted by platform and encoding.
    if fmt in (0, 6):
        font["cmap"].tables = [table]
    else:
        font["cmap"].tables.append(table)
    return font


def with_kern_table(font):
    del font["GPOS"]
    kern = newTable("kern")
    kern.version = 0
    table = KernTable_format_0()
    table.version, table.coverage, table.apple = 0, 1, False
    table.kernTable = {("A", "V"): -140, ("T", "a"): -120, ("V", "a"): -80, ("Y", "o"): -150}
    kern.kernTables = [table]
    font["kern"] = kern
    return font


def tables(data):
    count = struct.unpack(">H", data[4:6])[0]
    found = {}
    for i in range(count):
        tag, _, offset, length = struct.unpack(">4sIII", data[12 + 16 * i:28 + 16 * i])
        found[tag.decode("latin-1")] = offset
    return found


def glyph_offset(data, g):
    t = tables(data)
    short = struct.unpack(">H", data[t["head"] + 50:t["head"] + 52])[0] == 0
    entry = t["loca"] + (2 * g if short else 4 * g)
    at = struct.unpack(">H", data[entry:entry + 2])[0] * 2 if short else struct.unpack(">I", data[entry:entry + 4])[0]
    return t["glyf"] + at


def damaged(data, name, spoil):
    data = bytearray(data)
    spoil(data)
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)


def first_composite(font):
    order = font.getGlyphOrder()
    return next(i for i, n in enumerate(order) if font["glyf"][n].isComposite())


def main():
    os.makedirs(OUT, exist_ok=True)
    for name in ("DejaVuSans.ttf", "DejaVuSans-Bold.ttf"):
        shutil.copy(os.path.join(FONTS, name), os.path.join(OUT, name))
    base = save(small(), "small_gpos.ttf")
    save(with_kern_table(small()), "small_kern.ttf")
    save(with_cmap(small(), 12, 3, 10), "small_cmap12.ttf")
    save(with_cmap(small(), 6, 0, 3), "small_cmap6.ttf")
    save(with_cmap(small(), 0, 0, 3), "small_cmap0.ttf")

    composite = first_composite(small())
    # A composite made of itself, a glyph whose points run past its end, a
    # glyph past the end of the glyph table.
    damaged(base, "damaged_composite_loop.ttf",
            lambda d: struct.pack_into(">H", d, glyph_offset(d, composite) + 12, composite))
    damaged(base, "damaged_point_count.ttf", lambda d: struct.pack_into(">H", d, glyph_offset(d, 1) + 10, 0xFFFE))
    damaged(base, "damaged_loca.ttf", lambda d: struct.pack_into(">H", d, tables(d)["loca"] + 4, 0xFFFF))


if __name__ == "__main__":
    main()
