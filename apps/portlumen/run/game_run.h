#pragma once
// One run of the game as the options ask, on the platform the options pick:
// the engine, its screen and sound, the story on the terminal, the trace,
// recording or replay, the built-in player, screenshots, the frame
// statistics and the content watch, around the one frame loop
// (engine/platform/frame_loop.h).

#include <cstdio>
#include <memory>

#include "apps/portlumen/cli/options.h"
#include "apps/portlumen/run/run_result.h"
#include "engine/platform/platform.h"

// The window, or headless with --headless.
std::unique_ptr<engine::Platform> platformFor(const Options& options);

// Plays until the options say to stop. The story goes to `story` (null: not
// told); problems go to standard error. Returns a RunResult.
int runGame(const Options& options, engine::Platform& platform, std::FILE* story = stdout);
