// The game's program: in a window where a display exists, or headless on a
// fixed clock (--headless); --help lists what else it does.

#include "explorer.h"
#include "game_run.h"
#include "options.h"

int main(int argc, char** argv) {
    auto options = parseOptions(argc, argv);
    if (!options) return kRunBadArguments;
    if (options->explore) return runExplorer(*options, stdout);
    return runGame(*options);
}
