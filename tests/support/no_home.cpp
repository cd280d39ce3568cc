// Linked into every test program. No test may read what an earlier run left
// in the machine's home folder (a filled drawing cache, saved progress): the
// home folders point at a place that is empty and cannot be made, so a test
// that forgets to give the game folders of its own finds nothing there, and
// the game says it cannot write them.
#include <cstdlib>
#include <initializer_list>

namespace {

[[maybe_unused]] const bool kNoHome = [] {
    for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) ::setenv(name, "/proc/no-home-in-tests", 1);
    return true;
}();

}  // namespace
