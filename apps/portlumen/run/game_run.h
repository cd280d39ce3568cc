#pragma once
// One run of the game as the options ask: the engine, its screen and sound,
// the story on the terminal, the trace, recording or replay, the built-in
// player, screenshots; in a window or headless.

#include <cstdio>

#include "apps/portlumen/cli/options.h"

// Exit codes of a run.
enum RunResult : int {
    kRunOk = 0,
    kRunFailed = 1,        // an error in the run: a stuck level, a screenshot not written
    kRunBadArguments = 2,  // the command line or the files it names
    kRunReplayDiverged = 3,
    kRunNotReached = 4,  // --explore: no failure, but not everything was reached
};

// Plays until the options say to stop. The story goes to `story` (null: not
// told); problems go to standard error.
int runGame(const Options& options, std::FILE* story = stdout);
