#!/usr/bin/env python3
"""Writes every include of a game header with its game/ prefix, at its new place.

    tools/refactor/game_includes.py [--check] [FILE...]

Rewrites `#include "core/GameManager.h"` to `#include "game/core/GameManager.h"`
and an include of a header that moved into game/shared/ (for example
"levels/EnumClass.h" or "game/levels/EnumClass.h") to its new path, in every
.h and .cpp under engine/ game/ apps/ tests/ tools/ fuzz/ bench/ (or in the
files named). A path counts as the game's when it names a file under game/
or one of the moved headers; anything else (engine/, tests/, a program's own
header) is left alone.

A rewritten line keeps its place in its include block's order: it goes back
in after the last line of the block that sorts before it, so a sorted block
stays sorted and an unsorted one is not reordered. Running it again changes
nothing. --check only lists the files it would change (exit status 1 if any).
"""
import argparse
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
AREAS = ("engine", "game", "apps", "tests", "tools", "fuzz", "bench")
GAME_FOLDERS = {"audio", "core", "input", "levels", "minigames", "services", "shared", "toolkit", "ui"}

# Headers that several subsystems include, gathered in the leaf folder.
MOVES = {
    "game/audio/AudioData.h": "game/shared/AudioData.h",
    "game/audio/ReadingComfort.h": "game/shared/ReadingComfort.h",
    "game/core/GenericSingletonClass.h": "game/shared/GenericSingletonClass.h",
    "game/core/Singleton.h": "game/shared/Singleton.h",
    "game/core/StoryEvents.h": "game/shared/StoryEvents.h",
    "game/core/TypeName.h": "game/shared/TypeName.h",
    "game/levels/EnumClass.h": "game/shared/EnumClass.h",
    "game/levels/ILevel.h": "game/shared/ILevel.h",
    "game/levels/LevelData.h": "game/shared/LevelData.h",
}

INCLUDE = re.compile(r'^(\s*#\s*include\s*)([<"])([^">]+)([">])(.*)$')


def new_path(path, root):
    """The path the include should name, or the same path when it is not the game's."""
    if not path.startswith("game/"):
        if path.split("/", 1)[0] not in GAME_FOLDERS:
            return path
        prefixed = "game/" + path
        if prefixed not in MOVES and not (root / prefixed).is_file():
            return path
        path = prefixed
    return MOVES.get(path, path)


def is_main_include(source, path):
    """clang-format's main header: Foo.h for Foo.cpp and Foo_test.cpp."""
    stem = re.sub(r"[-_](test|unittest)$", "", source.stem)
    return pathlib.PurePosixPath(path).stem == stem


def sort_key(match):
    return (match.group(2), match.group(3))


def rewrite_block(source, block, root):
    """The block's lines with game includes rewritten and put back in order."""
    kept, moved = [], []
    for line in block:
        m = INCLUDE.match(line)
        path = m.group(3)
        target = new_path(path, root) if m.group(2) == '"' else path
        if target == path:
            kept.append(line)
        else:
            moved.append(m.group(1) + m.group(2) + target + m.group(4) + m.group(5))
    if not moved:
        return block
    pinned = 1 if kept and is_main_include(source, INCLUDE.match(kept[0]).group(3)) else 0
    for line in sorted(moved, key=lambda l: sort_key(INCLUDE.match(l))):
        key = sort_key(INCLUDE.match(line))
        at = max([pinned] + [i + 1 for i in range(pinned, len(kept)) if sort_key(INCLUDE.match(kept[i])) <= key])
        kept.insert(at, line)
    return kept


def rewrite(source, text, root):
    lines = text.split("\n")
    out, i = [], 0
    while i < len(lines):
        if not INCLUDE.match(lines[i]):
            out.append(lines[i])
            i += 1
            continue
        j = i
        while j < len(lines) and INCLUDE.match(lines[j]):
            j += 1
        out.extend(rewrite_block(source, lines[i:j], root))
        i = j
    return "\n".join(out)


def sources(root, named):
    if named:
        return [pathlib.Path(p).resolve() for p in named]
    found = []
    for area in AREAS:
        found += [p for p in sorted((root / area).rglob("*")) if p.suffix in (".h", ".cpp") and p.is_file()]
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="list what would change, change nothing")
    parser.add_argument("--root", type=pathlib.Path, default=ROOT, help="the repository (default: this one)")
    parser.add_argument("files", nargs="*")
    args = parser.parse_args()
    root = args.root.resolve()
    changed = []
    for source in sources(root, args.files):
        text = source.read_bytes().decode("utf-8")
        new = rewrite(source, text, root)
        if new != text:
            changed.append(source)
            if not args.check:
                source.write_bytes(new.encode("utf-8"))
    for source in changed:
        try:
            shown = source.relative_to(root)
        except ValueError:
            shown = source
        print(("would rewrite " if args.check else "rewrote ") + str(shown))
    return 1 if args.check and changed else 0


if __name__ == "__main__":
    sys.exit(main())
