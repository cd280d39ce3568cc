#pragma once
// The program's command line.

#include <optional>
#include <string>
#include <vector>

struct Screenshot {
    long frame;
    std::string file;
};

// A tap at screen pixels from the top left, as in a screenshot.
struct Tap {
    long frame;
    int x, y;
};

struct Options {
    bool headless = false;
    long frames = 0;  // 0: until the window closes (headless: 600)
    bool autoplay = false;
    std::vector<Screenshot> screenshots;
    std::vector<Tap> taps;  // headless only
    int width = 1080, height = 1920;  // headless screen, pixels
    std::string contentDir;           // empty: the built-in default
    std::string dataDir;              // empty: the user's data folder
    std::string cacheDir;             // empty: the user's cache folder
    std::string statsFile;            // empty: no record of the frames
    std::optional<unsigned long> seed;
    std::string scene;  // empty: the first scene of the build list
};

// Parses the arguments; on a mistake (a malformed number, a flag given twice,
// --size or --screenshot without --headless), writes what is wrong to
// standard error and returns nothing. `--help` prints the usage and exits.
std::optional<Options> parseOptions(int argc, char** argv);
