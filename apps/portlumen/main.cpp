// The game's program: in a window where a display exists, or headless on a
// fixed clock (--headless); --help lists what else it does. It reads the
// options, picks the platform, and runs the game on it (run/) or the
// explorer's walks (explorer/).

#include <cstdlib>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "apps/portlumen/cli/options.h"
#include "apps/portlumen/explorer/explorer.h"
#include "apps/portlumen/run/game_run.h"

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // Large buffers (a drawing being painted, its pixels once the backend
    // holds them) go back to the system when freed, instead of raising the
    // heap's threshold and staying as resident memory.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    auto options = parseOptions(argc, argv);
    if (!options) return kRunBadArguments;
    if (options->explore) return runExplorer(*options, stdout);
    auto platform = platformFor(*options);
    return runGame(*options, *platform);
}
