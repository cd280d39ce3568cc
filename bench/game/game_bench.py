#!/usr/bin/env python3
"""Start-up, frame times, memory and allocations of the real game, headless.

    bench/game/game_bench.py [--program PATH] [--size WxH] [--starts N] [--timeout S]

Runs build/release/apps/portlumen/portlumen headless (a fixed 60 Hz clock, as
fast as it can go) with --stats, and prints one line each:

  exec to first frame, cold cache   median of N starts with an empty drawing cache
  exec to first frame, warm cache   median of N starts with the cache filled
  peak memory                       the largest resident set of the autoplay runs,
                                    and of the warm starts to their first frame;
                                    beside it, the most texture memory the drawing
                                    device held (headless, the device stands for a
                                    phone's GPU: sprites' pixels go there once loaded)
  longest frame after the first     over a full autoplay of every level, cold and warm
  99th percentile frame             the same frames
  allocations per steady frame      in the gameplay scene, see below

"Exec to first frame" runs from just before the program is started until the
end of its first frame. The autoplay runs until the first level starts again
after the last one ("Init level called : <first level>" in the log). A steady
gameplay frame is one of the gameplay scene in which nothing was logged, no
game event happened (a bubble, a sound, a panel, ...) and no finger went down
or up (a press: the button's press effect starts), neither the frame
before nor after it, and that did no work of a load (a
scene load, or the next level made ready ahead while one plays);
the line gives the median over them, the share of them that allocate
nothing, and the most any of them made.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
LEVEL_START = "Init level called : "


def run(program, args, stats, timeout=None):
    """Runs the program once; returns (spawned_at_ns, records, peak_rss_kb).

    The peak is the program's own (its "peak" line, from /proc/self/status):
    the rusage figure of a child also counts this script's memory, which the
    child holds between fork and exec."""
    started = time.monotonic_ns()
    proc = subprocess.Popen([program, "--headless", "--stats", stats] + args,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    deadline = time.monotonic() + timeout if timeout else None
    while True:
        pid, status, usage = os.wait4(proc.pid, os.WNOHANG)
        if pid:
            break
        if deadline and time.monotonic() > deadline:
            proc.terminate()
            deadline = None
        time.sleep(0.02)
    proc.returncode = os.waitstatus_to_exitcode(status)
    records = read_stats(stats)
    return started, records[:3], records[3] or usage.ru_maxrss


def read_stats(path):
    frames, logs, textures, peak = [], [], [], 0
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            for line in f:
                kind, _, rest = line.rstrip("\n").partition(" ")
                if kind == "frame":
                    parts = rest.split(" ", 5)
                    if len(parts) < 6:
                        break  # cut off mid-line
                    n, end, took, allocs, loading, scene = parts
                    frames.append((int(n), int(end), int(took), int(allocs), scene, loading == "1"))
                elif kind in ("log", "event", "input"):
                    n, _, text = rest.partition(" ")
                    logs.append((int(n), text))
                elif kind == "peak" and rest.isdigit():
                    peak = int(rest)
                elif kind == "textures":
                    n, _, held = rest.partition(" ")
                    if held.isdigit():
                        textures.append((int(n), int(held)))
    except FileNotFoundError:
        pass
    return frames, logs, textures, peak


def level_starts(logs):
    return [(n, text[len(LEVEL_START):]) for n, text in logs if text.startswith(LEVEL_START)]


def wrap_frame(logs):
    """The frame in which the first level starts again after the others."""
    starts = level_starts(logs)
    for i in range(1, len(starts)):
        if starts[i][1] == starts[0][1]:
            return starts[i][0]
    return None


def percentile(values, p):
    ordered = sorted(values)
    k = max(0, min(len(ordered) - 1, int(round(p / 100 * len(ordered) + 0.5)) - 1))
    return ordered[k]


def ms(ns):
    return ns / 1e6


def first_frame_ms(program, size, cache, data_root, i):
    data = os.path.join(data_root, f"start{i}")
    stats = os.path.join(data_root, f"start{i}.stats")
    spawned, (frames, _, _), rss = run(program, ["--frames", "1", "--size", size, "--data", data, "--cache", cache], stats)
    if not frames:
        sys.exit(f"game_bench: the game ran no frame (try: {program} --headless --frames 1)")
    return ms(frames[0][1] - spawned), rss


def autoplay(program, size, cache, work, name, timeout):
    stats = os.path.join(work, name + ".stats")
    # The built-in player stops once the story is back at its first level.
    args = ["--autoplay", "--size", size, "--data", os.path.join(work, name), "--cache", cache]
    _, (frames, logs, textures), rss = run(program, args, stats, timeout=timeout)
    end = wrap_frame(logs)
    levels = level_starts(logs)
    if end is None:
        end = frames[-1][0] if frames else 0
    played = frames[:end]
    held = max((b for n, b in textures if n <= (end or n)), default=0)
    return played, logs, levels, end is not None and wrap_frame(logs) is not None, rss, held


def steady(frames, logs):
    logged = {n for n, _ in logs}
    out = []
    for n, _, _, allocs, scene, loading in frames:
        if scene != "GamePlay" or n <= 2 or loading:
            continue
        if logged & {n - 1, n, n + 1}:
            continue
        out.append(allocs)
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--program", default=os.path.join(ROOT, "build/release/apps/portlumen/portlumen"))
    ap.add_argument("--size", default="450x800", help="screen in pixels (default: the window's 450x800)")
    ap.add_argument("--starts", type=int, default=7, help="starts per cache state (default 7)")
    ap.add_argument("--timeout", type=float, default=600, help="seconds an autoplay may take (default 600)")
    ap.add_argument("--keep", help="keep the runs' files in this folder")
    a = ap.parse_args()
    if not os.access(a.program, os.X_OK):
        sys.exit(f"game_bench: {a.program} is not built (cmake --preset release && cmake --build --preset release)")

    work = a.keep or tempfile.mkdtemp(prefix="game_bench.")
    os.makedirs(work, exist_ok=True)
    try:
        cold, warm, start_rss = [], [], []
        warm_cache = os.path.join(work, "warm-cache")
        first_frame_ms(a.program, a.size, warm_cache, work, "fill")  # fills the warm cache
        for i in range(a.starts):  # interleaved, so that both see the same machine
            cache = os.path.join(work, f"cold-cache{i}")
            cold.append(first_frame_ms(a.program, a.size, cache, work, f"cold{i}")[0])
            shutil.rmtree(cache, ignore_errors=True)
            took, rss = first_frame_ms(a.program, a.size, warm_cache, work, f"warm{i}")
            warm.append(took)
            start_rss.append(rss)

        play_cache = os.path.join(work, "play-cache")
        runs = {}
        for state in ("cold", "warm"):
            runs[state] = autoplay(a.program, a.size, play_cache, work, "play-" + state, a.timeout)

        print(f"screen {a.size}, {a.program}")
        print(f"exec to first frame, cold cache: {statistics.median(cold):.1f} ms "
              f"(median of {len(cold)}, {min(cold):.1f} to {max(cold):.1f})")
        print(f"exec to first frame, warm cache: {statistics.median(warm):.1f} ms "
              f"(median of {len(warm)}, {min(warm):.1f} to {max(warm):.1f})")
        print(f"peak memory: {max(r[4] for r in runs.values()) / 1024:.1f} MB over the autoplay "
              f"(cold {runs['cold'][4] / 1024:.1f}, warm {runs['warm'][4] / 1024:.1f}); "
              f"{max(start_rss) / 1024:.1f} MB to the first frame; "
              f"textures held by the drawing device at most {max(r[5] for r in runs.values()) / 1e6:.1f} MB")
        line_longest, line_p99 = [], []
        for state, (frames, logs, levels, complete, _, _) in runs.items():
            later = frames[1:]
            if not later:
                sys.exit("game_bench: the autoplay ran no frames")
            worst = max(later, key=lambda f: f[2])
            line_longest.append(f"{state} {ms(worst[2]):.2f} ms (frame {worst[0]})")
            line_p99.append(f"{state} {ms(percentile([f[2] for f in later], 99)):.2f} ms")
        frames, logs, levels, complete, _, _ = runs["cold"]
        names = [name for _, name in levels]
        played = names[:names.index(names[0], 1)] if complete else names
        print(f"longest frame after the first: {', '.join(line_longest)}; "
              f"over {len(frames)} frames, levels {' '.join(played)}"
              + ("" if complete else " (the autoplay did not come back to the first level)"))
        print(f"99th percentile frame: {', '.join(line_p99)}")
        s = steady(*runs["warm"][:2])
        if s:
            none = sum(1 for v in s if v == 0)
            print(f"allocations per steady gameplay frame: {statistics.median(s):g} "
                  f"(median of {len(s)} frames; {len(s) - none} of them allocate, the most {max(s)})")
        else:
            print("allocations per steady gameplay frame: no steady gameplay frames")
    finally:
        if not a.keep:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
