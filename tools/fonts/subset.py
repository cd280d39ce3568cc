#!/usr/bin/python3
"""Makes the game's fonts: Debian's DejaVu Sans and Sans Bold cut down to the
Latin script, so that the game holds and ships a tenth of the full fonts.

    scripts/setup.sh --fonts        # once: Debian's python3-fonttools
    tools/fonts/subset.py           # writes content/Fonts/DejaVuSans*.ttf

The kept characters: Basic Latin, Latin-1, Latin Extended-A and -B, Latin
Extended Additional (the pseudo-language's letters and most Latin-script
languages), general punctuation, currency signs and the replacement
character. A language in another script needs its range added here; the
content checker names any line a font cannot show.
"""

import os
import sys

try:
    from fontTools import subset
except ImportError:
    sys.exit("subset.py: needs Debian's python3-fonttools (scripts/setup.sh --fonts), "
             "run with /usr/bin/python3")

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SOURCE = "/usr/share/fonts/truetype/dejavu"
FONTS = ["DejaVuSans.ttf", "DejaVuSans-Bold.ttf"]
RANGES = [(0x20, 0x7E), (0xA0, 0xFF), (0x100, 0x17F), (0x180, 0x24F), (0x1E00, 0x1EFF),
          (0x2000, 0x206F), (0x20A0, 0x20CF), (0xFFFD, 0xFFFD)]


def main():
    unicodes = [c for lo, hi in RANGES for c in range(lo, hi + 1)]
    for name in FONTS:
        source = os.path.join(SOURCE, name)
        if not os.path.exists(source):
            sys.exit(f"subset.py: {source} is missing (Debian's fonts-dejavu-core)")
        options = subset.Options()
        options.layout_features = ["kern", "liga"]
        options.hinting = False        # drawn at many sizes, anti-aliased: hints unused
        options.name_IDs = ["*"]       # the names and the licence stay as they are
        options.notdef_outline = True
        font = subset.load_font(source, options)
        subsetter = subset.Subsetter(options)
        subsetter.populate(unicodes=unicodes)
        subsetter.subset(font)
        target = os.path.join(ROOT, "content", "Fonts", name)
        subset.save_font(font, target, options)
        print(f"{target}: {os.path.getsize(source)} -> {os.path.getsize(target)} bytes")


if __name__ == "__main__":
    main()
