#pragma once
// --explore N: N random walks over all the levels, each from level 1 with
// fresh progress on its own seed: the built-in player picks options at
// random and, while a mini-game runs, first taps and drags at random before
// winning it. A walk ends when the story is back at level 1. Then it says
// which options of each level and which mini-games were reached, what was
// never reached, and every failure: a level that did not reach its end
// within the time limit, an error in the log.

#include <cstdio>

#include "options.h"

// kRunOk, kRunFailed (a failure), or kRunNotReached (no failure, but some
// option or mini-game was never reached).
int runExplorer(const Options& options, std::FILE* out);
