#pragma once
// The program's command line.

#include <optional>
#include <string>
#include <vector>

struct Screenshot {
    long frame = 0;      // after this frame; 0: at `seconds` instead
    double seconds = 0;  // of game time (--at)
    std::string file;
};

// A tap at screen pixels from the top left, as in a screenshot.
struct Tap {
    long frame;
    int x, y;
};

struct Options {
    bool headless = false;
    long frames = 0;  // 0: until the window closes; headless: see usage
    bool autoplay = false;
    std::vector<Screenshot> screenshots;
    std::vector<Tap> taps;            // headless only
    int width = 1080, height = 1920;  // headless screen, pixels
    bool sizeGiven = false;           // --size: --explore walks on that screen alone
    std::string contentDir;           // empty: the built-in default
    std::string dataDir;              // empty: the user's data folder
    std::string cacheDir;             // empty: the user's cache folder
    std::string statsFile;            // empty: no record of the frames
    std::optional<unsigned long> seed;
    std::string scene;  // a build list entry or its name; empty: the first
    int level = 0;      // 1-based level to start at; 0: the stored one
    bool reset = false;
    std::string traceFile, recordFile, replayFile;
    bool watch = false;
    int explore = 0;  // random walks; 0: play normally
    int jobs = 0;     // processes for the walks; 0: one per core, at most 8
    bool verbose = false;
    std::string language;  // --lang: for this run, not kept; empty: the stored one or the device's
};

// Parses the arguments; on a mistake (a malformed number, a flag given twice,
// --size without --headless, options that do not go together), writes what is wrong to
// standard error and returns nothing. `--help` prints the usage and exits.
std::optional<Options> parseOptions(int argc, char** argv);
