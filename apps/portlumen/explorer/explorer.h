#pragma once
// --explore N: N random walks over all the levels, each from level 1 with
// fresh progress on its own seed: the built-in player picks options at
// random and, while a mini-game runs, first taps and drags at random before
// winning it. A walk ends when the story is back at level 1. The walks take
// the supported screen shapes in turn (the one of --size when given). Then it says
// which options of each level and which mini-games were reached, what was
// never reached, and every failure: a level that did not reach its end
// within the time limit, a bubble over its speaker's face, an error in the
// log. A failure names its walk's seed and screen: `--explore 1 --seed S
// --size WxH` walks it again.

#include <cstdio>

#include "apps/portlumen/cli/options.h"

// kRunOk, kRunFailed (a failure), or kRunNotReached (no failure, but some
// option or mini-game was never reached).
int runExplorer(const Options& options, std::FILE* out);
