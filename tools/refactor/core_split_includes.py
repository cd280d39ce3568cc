#!/usr/bin/env python3
"""Rewrites the includes of the engine core's split into folders.

engine/core held the object model and frame, content loading, preferences and
files, localisation and the maths; each now has a folder of its own
(engine/core, engine/content, engine/storage, engine/text, engine/math,
engine/events), and the timeline test helper lives under tests/support.

Run from anywhere in the repository (or name its root):

    python3 tools/refactor/core_split_includes.py [ROOT] [--check]

It rewrites every `#include "old/path.h"` of a moved header in the .h and .cpp
files under engine/ game/ apps/ tests/ tools/ fuzz/ bench/ (and the paths that
comments give of moved files), and adds the few
includes that a header no longer brings along (engine.h no longer includes the
preference store, nor log.h the output file): a file that uses such a name and
reaches no header declaring it gets that header. An include block that was
sorted stays sorted. Running it twice changes nothing. --check changes nothing
and exits 1 when something would change.
"""

import os
import re
import sys

# Old include path -> new include path.
MOVES = {
    "engine/core/math.h": "engine/math/math.h",
    "engine/core/events.h": "engine/events/events.h",
    "engine/core/asset.h": "engine/content/asset.h",
    "engine/core/callback_list.h": "engine/content/callback_list.h",
    "engine/core/content_error.h": "engine/content/content_error.h",
    "engine/core/field_range.h": "engine/content/field_range.h",
    "engine/core/field_traits.h": "engine/content/field_traits.h",
    "engine/core/json_io.h": "engine/content/json_io.h",
    "engine/core/reflection.h": "engine/content/reflection.h",
    "engine/core/resources.h": "engine/content/resources.h",
    "engine/core/scene_loader.h": "engine/content/scene_loader.h",
    "engine/core/scene_preload.h": "engine/content/scene_preload.h",
    "engine/core/scene_preparation.h": "engine/content/scene_preparation.h",
    "engine/core/template.h": "engine/content/template.h",
    "engine/core/template_preparation.h": "engine/content/template_preparation.h",
    "engine/core/background_preference_writer.h": "engine/storage/background_preference_writer.h",
    "engine/core/file_replacement.h": "engine/storage/file_replacement.h",
    "engine/core/output_file.h": "engine/storage/output_file.h",
    "engine/core/preferences.h": "engine/storage/preferences.h",
    "engine/core/safe_file.h": "engine/storage/safe_file.h",
    "engine/core/detail/preference_salvage.h": "engine/storage/detail/preference_salvage.h",
    "engine/core/localization.h": "engine/text/localization.h",
    "engine/core/line_text.h": "engine/text/line_text.h",
    "engine/timeline/timeline_test_asset.h": "tests/support/timeline_test_asset.h",
    "tests/engine/core/reflected_fixtures.h": "tests/engine/content/reflected_fixtures.h",
}

# A comment that names a moved file by its path names it by its new one.
SOURCES = {old[:-2] + ".cpp": new[:-2] + ".cpp" for old, new in MOVES.items() if old.endswith(".h")}
PATH_MENTION = re.compile(r"\b(" + "|".join(re.escape(p) for p in sorted({**MOVES, **SOURCES}, key=len, reverse=True)) + r")\b")

# Names that a file may have had through a header that no longer includes
# the one declaring them: (pattern, the header that declares them).
NEEDS = [
    (r"\bPrefs::|\bPreferenceStore\b|\bMemoryPreferenceBackend\b|\bFilePreferenceBackend\b|\bpreferences\(\)",
     "engine/storage/preferences.h"),
    (r"\bFileLogSink\b", "engine/storage/file_log_sink.h"),
    (r"\bOutputFile\b", "engine/storage/output_file.h"),
    (r"\bRecordingLogSink\b", "tests/support/recording_log_sink.h"),
]

AREAS = ["engine", "game", "apps", "tests", "tools", "fuzz", "bench"]
INCLUDE = re.compile(r'^(\s*#\s*include\s+)"([^"]+)"(.*)$')


def find_root(start):
    d = os.path.abspath(start)
    while d != os.path.dirname(d):
        if os.path.isdir(os.path.join(d, "engine")) and os.path.exists(os.path.join(d, "CMakeLists.txt")):
            return d
        d = os.path.dirname(d)
    sys.exit("core_split_includes: no repository root above " + start)


def source_files(root):
    for area in AREAS:
        for dirpath, dirnames, filenames in os.walk(os.path.join(root, area)):
            dirnames[:] = [n for n in dirnames if n not in ("node_modules", "corpus")]
            for name in sorted(filenames):
                if name.endswith((".h", ".cpp")):
                    yield os.path.join(dirpath, name)


def code_only(text):
    """The text without comments and string literals, for finding names."""
    text = re.sub(r"/\*.*?\*/", " ", text, flags=re.S)
    text = re.sub(r'R"(\w*)\(.*?\)\1"', '""', text, flags=re.S)
    text = re.sub(r'"(\\.|[^"\\\n])*"', '""', text)
    return re.sub(r"//[^\n]*", " ", text)


class Tree:
    """Quoted includes resolved as the build resolves them."""

    def __init__(self, root, texts):
        self.root = root
        self.texts = texts  # path -> text, as rewritten so far
        self.reach = {}

    def resolve(self, including, name):
        for base in (os.path.dirname(including), self.root, os.path.join(self.root, "game")):
            p = os.path.normpath(os.path.join(base, name))
            if p in self.texts or os.path.isfile(p):
                return p
        return None

    def text(self, path):
        if path not in self.texts:
            try:
                with open(path, encoding="utf-8") as f:
                    self.texts[path] = f.read()
            except OSError:
                self.texts[path] = ""
        return self.texts[path]

    def reachable(self, path):
        """Every file `path` includes, directly or not (repository files only)."""
        if path in self.reach:
            return self.reach[path]
        seen, todo = set(), [path]
        while todo:
            p = todo.pop()
            for line in self.text(p).splitlines():
                m = INCLUDE.match(line)
                if not m:
                    continue
                q = self.resolve(p, m.group(2))
                if q and q not in seen:
                    seen.add(q)
                    todo.append(q)
        self.reach[path] = seen
        return seen


def blocks(lines):
    """Runs of consecutive quoted include lines: (first, end) index pairs."""
    out, i = [], 0
    while i < len(lines):
        if INCLUDE.match(lines[i]):
            j = i
            while j < len(lines) and INCLUDE.match(lines[j]):
                j += 1
            out.append((i, j))
            i = j
        else:
            i += 1
    return out


def sort_key(block_lines):
    """How the block is sorted (by path, or by path ignoring case), or None."""
    names = [INCLUDE.match(l).group(2) for l in block_lines]
    for key in (lambda s: s, str.lower):
        if all(key(a) <= key(b) for a, b in zip(names, names[1:])):
            return key
    return None


def rewrite_moves(text):
    lines = text.split("\n")
    spans = blocks(lines)
    keys = {span: sort_key(lines[span[0]:span[1]]) for span in spans}
    present = {INCLUDE.match(l).group(2) for l in lines if INCLUDE.match(l)}
    changed = set()
    for i, line in enumerate(lines):
        m = INCLUDE.match(line)
        if not m or m.group(2) not in MOVES:
            continue
        new = MOVES[m.group(2)]
        # Where the new path is included already, the old line goes.
        lines[i] = None if new in present else m.group(1) + '"' + new + '"' + m.group(3)
        present.add(new)
        changed.add(i)
    if not changed:
        return text
    for (a, b), key in keys.items():
        if key is not None and any(a <= i < b for i in changed):
            kept = sorted((l for l in lines[a:b] if l is not None), key=lambda l: key(INCLUDE.match(l).group(2)))
            lines[a:b] = kept + [None] * (b - a - len(kept))
    return "\n".join(l for l in lines if l is not None)


def rewrite_mentions(text):
    out = []
    for line in text.split("\n"):
        if not INCLUDE.match(line):
            line = PATH_MENTION.sub(lambda m: {**MOVES, **SOURCES}[m.group(1)], line)
        out.append(line)
    return "\n".join(out)


def add_include(text, header):
    lines = text.split("\n")
    spans = blocks(lines)
    line = '#include "' + header + '"'
    top = header.split("/")[0] + "/"
    # The block of the same area ("engine/", "tests/"), else the last one.
    chosen = None
    for a, b in spans:
        if any(INCLUDE.match(l).group(2).startswith(top) for l in lines[a:b]):
            chosen = (a, b)
    if chosen is None and spans:
        chosen = spans[-1]
    if chosen is None:
        # No quoted include: after the last include of any kind, or the pragma.
        at = 0
        for i, l in enumerate(lines):
            if l.startswith("#include") or l.startswith("#pragma once"):
                at = i + 1
        lines[at:at] = ["", line] if at else [line, ""]
        return "\n".join(lines)
    a, b = chosen
    key = sort_key(lines[a:b])
    if key is None:
        # Unsorted: after the last include of the same area, else at the end.
        at = b
        for i in range(a, b):
            if INCLUDE.match(lines[i]).group(2).startswith(top):
                at = i + 1
        lines.insert(at, line)
    else:
        at = a
        while at < b and key(INCLUDE.match(lines[at]).group(2)) < key(header):
            at += 1
        lines.insert(at, line)
    return "\n".join(lines)


def main(argv):
    check = "--check" in argv
    args = [a for a in argv if a != "--check"]
    root = find_root(args[0] if args else os.getcwd())
    # Headers first: a header that gets an include brings it to its users.
    files = sorted(source_files(root), key=lambda p: (not p.endswith(".h"), p))
    texts = {}
    for path in files:
        with open(path, encoding="utf-8") as f:
            texts[path] = f.read()
    original = dict(texts)
    for path in files:
        texts[path] = rewrite_mentions(rewrite_moves(texts[path]))
    tree = Tree(root, texts)
    core = os.path.join(root, "engine", "core") + os.sep
    for path in files:
        # The core names these only to declare them; it must not include them.
        if path.startswith(core):
            continue
        code = code_only(texts[path])
        for pattern, header in NEEDS:
            target = os.path.join(root, header)
            if path == target or not os.path.exists(target) or not re.search(pattern, code):
                continue
            if target not in tree.reachable(path):
                texts[path] = add_include(texts[path], header)
                tree.reach.clear()
    touched = [p for p in files if texts[p] != original[p]]
    for path in sorted(touched):
        rel = os.path.relpath(path, root)
        if check:
            print("would change " + rel)
            continue
        with open(path, "w", encoding="utf-8") as f:
            f.write(texts[path])
        print("rewrote " + rel)
    return 1 if check and touched else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
