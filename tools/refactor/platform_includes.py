#!/usr/bin/env python3
"""Rewrites the include paths of the platform layer's moves, in every .h and
.cpp under engine/ game/ apps/ tests/ tools/ fuzz/ bench/.

    python3 tools/refactor/platform_includes.py [ROOT]

The backends moved from engine/render, engine/input, engine/audio,
engine/services and engine/core to engine/platform/<platform>/, and the
program's files from apps/portlumen/ into its folders (cli, run, player,
recording, explorer, stats, watch, story), which are now included by their
path from the top of the tree. Only `#include "..."` lines change. A block of
include lines (lines between blank or other lines) that was sorted is sorted
again; one that was not keeps its order. Running it again changes nothing.
"""

import os
import re
import sys

# Included by their path from the top of the tree, anywhere.
MOVED = {
    "engine/render/sdl_window_backend.h": "engine/platform/desktop/sdl_window_backend.h",
    "engine/input/sdl_input_backend.h": "engine/platform/desktop/sdl_input_backend.h",
    "engine/input/mouse_pinch.h": "engine/platform/desktop/mouse_pinch.h",
    "engine/audio/sdl_audio_backend.h": "engine/platform/desktop/sdl_audio_backend.h",
    "engine/render/web_gl_backend.h": "engine/platform/web/web_gl_backend.h",
    "engine/input/web_pointer_input.h": "engine/platform/web/web_pointer_input.h",
    "engine/audio/web_audio_backend.h": "engine/platform/web/web_audio_backend.h",
    "engine/services/web_reachability.h": "engine/platform/web/web_reachability.h",
    "engine/core/local_storage_preferences.h": "engine/platform/web/local_storage_preferences.h",
}

# The program's headers were included by their bare name from the program's
# own folder, its tests and the recording's fuzz target.
PROGRAM_FOLDERS = {
    "cli": ["options.h", "data_folder.h"],
    "run": ["game_run.h", "language_start.h", "program_log.h"],
    "player": ["auto_player.h", "minigame_player.h"],
    "recording": ["recording_file.h", "input_recording.h"],
    "explorer": ["explorer.h", "bubble_face_check.h"],
    "stats": ["frame_stats.h", "level_report.h"],
    "watch": ["content_watch.h"],
    "story": ["story_teller.h", "trace_file.h", "event_sources.h", "progress_watch.h"],
}
BARE = {name: f"apps/portlumen/{folder}/{name}" for folder, names in PROGRAM_FOLDERS.items() for name in names}
BARE["mouse_as_touch.h"] = "engine/platform/mouse_as_touch.h"
# Where a bare name meant the program's header.
BARE_SCOPE = ("apps/portlumen/", "tests/apps/portlumen/", "fuzz/")

TREES = ("engine", "game", "apps", "tests", "tools", "fuzz", "bench")
INCLUDE = re.compile(r'^(\s*#\s*include\s+")([^"]+)(".*)$')


def rewrite(path, relative, lines):
    table = dict(MOVED)
    if relative.startswith(BARE_SCOPE):
        table.update(BARE)
    out = []
    block = []  # (old path, new line) of the include block being read

    def flush():
        if not block:
            return
        paths = [old for old, _ in block]
        news = [line for _, line in block]
        if paths == sorted(paths):
            news.sort(key=lambda line: INCLUDE.match(line).group(2))
        out.extend(news)
        block.clear()

    for line in lines:
        m = INCLUDE.match(line)
        if not m:
            flush()
            out.append(line)
            continue
        new = table.get(m.group(2), m.group(2))
        block.append((m.group(2), m.group(1) + new + m.group(3)))
    flush()
    return out


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    root = os.path.abspath(root)
    changed = 0
    for tree in TREES:
        for folder, _, files in os.walk(os.path.join(root, tree)):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(folder, name)
                relative = os.path.relpath(path, root).replace(os.sep, "/")
                with open(path, encoding="utf-8") as f:
                    text = f.read()
                lines = text.split("\n")
                new = "\n".join(rewrite(path, relative, lines))
                if new != text:
                    with open(path, "w", encoding="utf-8") as f:
                        f.write(new)
                    changed += 1
                    print(f"rewrote {relative}")
    print(f"{changed} files changed")


if __name__ == "__main__":
    main()
