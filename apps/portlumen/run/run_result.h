#pragma once
// Exit codes of the program.

enum RunResult : int {
    kRunOk = 0,
    kRunFailed = 1,        // an error in the run: a stuck level, a screenshot not written
    kRunBadArguments = 2,  // the command line or the files it names
    kRunReplayDiverged = 3,
    kRunNotReached = 4,  // --explore: no failure, but not everything was reached
};
