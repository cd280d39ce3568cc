#!/usr/bin/env python3
"""Which folder of game/ includes which: no two may depend on each other.

A folder is one subsystem's: core, levels, ui/panels, ui/effects (ui/ holds
two subsystems), minigames, input, audio, services, toolkit and shared; a
detail/ folder belongs to its parent. Every #include of every .h and .cpp
counts, whether written "game/core/X.h" or, as older code did, "core/X.h".
Exits 1, naming the files, when two folders include each other, when a longer
loop runs through several, or when a leaf folder (shared, toolkit) includes
another game folder.

    game_folders.py [--root REPO] [--table]
"""
import argparse
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
# Included by the others; they include no other game folder.
LEAVES = ("shared", "toolkit")


def folder_of(rel):
    """The folder of a path relative to game/ ('ui/panels', 'core'), or None."""
    parts = [p for p in rel.parts[:-1] if p != "detail"]
    if not parts:
        return None  # a file at the top of game/ is no subsystem's
    return "/".join(parts[:2]) if parts[0] == "ui" else parts[0]


def resolve(game, source, target):
    """The included file relative to game/, or None when it is not the game's."""
    for candidate in (game.parent / target, game / target, source.parent / target):
        path = candidate.resolve()
        try:
            rel = path.relative_to(game.resolve())
        except ValueError:
            continue
        if path.is_file():
            return rel
    return None


def edges(game):
    """{(from, to): [(file, include), ...]} over every .h and .cpp of game/."""
    found = {}
    for source in sorted(game.rglob("*")):
        if source.suffix not in (".h", ".cpp"):
            continue
        here = folder_of(source.relative_to(game))
        for target in INCLUDE.findall(source.read_text(encoding="utf-8")):
            rel = resolve(game, source, target)
            there = folder_of(rel) if rel else None
            if here and there and here != there:
                found.setdefault((here, there), []).append((source.relative_to(game.parent), target))
    return found


def loops(graph):
    """Each group of folders that reach each other (strongly connected, Tarjan)."""
    index, low, stack, on, groups = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on.add(v)
        for w in sorted(graph[v]):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                groups.append(sorted(group))

    for v in sorted(graph):
        if v not in index:
            visit(v)
    return groups


def problems(found):
    """What is wrong with the folders' includes, as lines to print."""
    graph = {}
    for here, there in found:
        graph.setdefault(here, set()).add(there)
        graph.setdefault(there, set())
    out = []
    for a, b in sorted(found):
        if a < b and (b, a) in found:
            out.append(f"game/{a} and game/{b} include each other:")
            out += [f'  {source}: #include "{target}"' for source, target in found[(a, b)] + found[(b, a)]]
    for group in loops(graph):
        if len(group) > 2:
            out.append("a loop of includes through " + ", ".join("game/" + g for g in group))
    for (here, there), where in sorted(found.items()):
        if here in LEAVES:
            out.append(f"game/{here} is a leaf but includes game/{there}:")
            out += [f'  {source}: #include "{target}"' for source, target in where]
    return out


def table(found):
    folders = sorted({f for pair in found for f in pair})
    lines = ["| folder | includes |", "|---|---|"]
    for here in folders:
        there = sorted(t for h, t in found if h == here)
        lines.append(f"| {here} | {', '.join(there) or '-'} |")
    return lines


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", type=pathlib.Path, default=pathlib.Path(__file__).resolve().parents[3],
                        help="the repository (default: this one)")
    parser.add_argument("--table", action="store_true", help="print which folder includes which")
    args = parser.parse_args()
    game = args.root / "game"
    if not game.is_dir():
        print(f"{game}: there is no game folder here", file=sys.stderr)
        return 2
    found = edges(game)
    if args.table:
        print("\n".join(table(found)))
    wrong = problems(found)
    print("\n".join(wrong) if wrong else "no two game folders include each other")
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
