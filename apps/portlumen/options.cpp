/*
 * Turns the command line into an Options value in one pass over argv, from left to right. An
 * option that takes a value pulls the following argument through a small lambda, checks its form
 * and range on the spot and stores it; numbers go through one strict digit parser. The first
 * mistake ends the parse with a message and the usage text, and no Options come back. What depends
 * on several options at once, such as the default length of a headless run, is settled after the
 * loop, so it does not matter which of them comes first.
 */
#include "options.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

namespace {

// The caller picks the stream: standard output when help was asked for, standard error after a
// mistake.
void usage(std::FILE* out) {
    std::fprintf(out,
                 "usage: portlumen [options]\n"
                 "  --headless               no window: a fixed 60 Hz clock, run as fast as possible\n"
                 "  --frames N               stop after N frames (headless default 600)\n"
                 "  --autoplay               a built-in player makes the choices, presses the buttons and plays the mini-games\n"
                 "  --screenshot FRAME:FILE  save the screen after that frame as PNG (repeatable)\n"
                 "  --tap FRAME:X,Y          headless: tap the screen there (pixels from the top left, as\n"
                 "                           in a screenshot) from that frame on (repeatable)\n"
                 "  --size WxH               headless screen size in pixels (default 1080x1920)\n"
                 "  --content DIR            where the game's content is\n"
                 "  --data DIR               where preferences and analytics are kept\n"
                 "  --cache DIR              where drawn sprites are kept between runs\n"
                 "  --stats FILE             write each frame's time and allocations to FILE\n"
                 "  --seed N                 the random seed (default: fixed when headless, the time otherwise)\n"
                 "  --scene NAME             start in this scene instead of the first of the build list\n"
                 "                           (one of content/Scenes/ outside the build list, such as\n"
                 "                           Demo, for developers)\n");
}

// Digits only: no sign, no spaces around.
bool wholeNumber(std::string_view text, long min, long max, long& out) {
    // Eighteen digits at most, because 999999999999999999 still fits a 64-bit long. Where long has
    // 32 bits, strtol stops at 2147483647, which is above the limits passed in here, so the range
    // check still refuses it. Empty text has to be refused by hand, since strtol would read it as
    // 0.
    if (text.empty() || text.size() > 18 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    // The text may be a piece of a longer argument with no terminator of its own, as the 300 of
    // 300:choice.png, so it is copied before strtol reads it.
    long v = std::strtol(std::string(text).c_str(), nullptr, 10);
    if (v < min || v > max) return false;
    out = v;
    return true;
}

}  // namespace

std::optional<Options> parseOptions(int argc, char** argv) {
    Options o;
    // Returns the empty result itself, so that a branch can report and leave in one statement.
    auto fail = [](const std::string& what) -> std::optional<Options> {
        std::fprintf(stderr, "portlumen: %s\n", what.c_str());
        usage(stderr);
        return std::nullopt;
    };
    // The views point into argv, which outlives this function, so no text is copied.
    std::set<std::string_view> seen;
    bool sizeGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        // Only --screenshot may come more than once; a second value of any
        // other is a mistake rather than a choice.
        if (a.starts_with("--") && a != "--screenshot" && !seen.insert(a).second)
            return fail(std::string(a) + " was given twice");
        // Steps i onto the value, so that the loop goes on after it and does not take it for an
        // option. With no argument left it gives nullopt, which each caller turns into its own
        // message.
        auto value = [&](const char* name) -> std::optional<std::string_view> {
            if (i + 1 >= argc) return std::nullopt;
            (void)name;
            return std::string_view(argv[++i]);
        };
        // Acted on where it stands: a mistake before it is reported first, and arguments after it
        // are not looked at.
        if (a == "--help" || a == "-h") {
            usage(stdout);
            std::exit(0);
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--frames") {
            auto v = value("--frames");
            if (!v || !wholeNumber(*v, 1, 100'000'000, o.frames))
                return fail("--frames needs a whole number from 1 to 100000000");
        } else if (a == "--screenshot") {
            auto v = value("--screenshot");
            // The first colon splits, so the file name may hold colons of its own: 300:a:b.png is
            // frame 300 and file a:b.png.
            std::size_t colon = v ? v->find(':') : std::string_view::npos;
            long frame = 0;
            if (!v || colon == std::string_view::npos || !wholeNumber(v->substr(0, colon), 1, 100'000'000, frame) ||
                colon + 1 >= v->size())
                return fail("--screenshot needs FRAME:FILE, for example 300:choice.png");
            o.screenshots.push_back({frame, std::string(v->substr(colon + 1))});
        } else if (a == "--tap") {
            auto v = value("--tap");
            std::size_t colon = v ? v->find(':') : std::string_view::npos;
            // For 400:90,90 the colon is at 3 and the comma at 6, so x is the 2 characters from 4
            // and y is the rest from 7. Without a colon the search starts at npos and finds
            // nothing, and the test below stops before it cuts the text.
            std::size_t comma = v ? v->find(',', colon) : std::string_view::npos;
            long frame = 0, x = 0, y = 0;
            if (!v || colon == std::string_view::npos || comma == std::string_view::npos ||
                !wholeNumber(v->substr(0, colon), 1, 100'000'000, frame) ||
                !wholeNumber(v->substr(colon + 1, comma - colon - 1), 0, 8192, x) ||
                !wholeNumber(v->substr(comma + 1), 0, 8192, y))
                return fail("--tap needs FRAME:X,Y, for example 400:90,90");
            o.taps.push_back({frame, static_cast<int>(x), static_cast<int>(y)});
        } else if (a == "--size") {
            auto v = value("--size");
            // 720x1280 splits at 3. A second x would end up in the height's text, where it is
            // refused as not a digit.
            std::size_t x = v ? v->find('x') : std::string_view::npos;
            long w = 0, h = 0;
            if (!v || x == std::string_view::npos || !wholeNumber(v->substr(0, x), 64, 8192, w) ||
                !wholeNumber(v->substr(x + 1), 64, 8192, h))
                return fail("--size needs WIDTHxHEIGHT, each from 64 to 8192, for example 720x1280");
            o.width = static_cast<int>(w);
            o.height = static_cast<int>(h);
            sizeGiven = true;
        } else if (a == "--scene") {
            auto v = value("--scene");
            if (!v || v->empty()) return fail("--scene needs the name of a scene in content/Scenes/");
            o.scene = std::string(*v);
        } else if (a == "--content" || a == "--data" || a == "--cache") {
            auto v = value(argv[i]);
            if (!v || v->empty()) return fail(std::string(a) + " needs a folder");
            (a == "--content" ? o.contentDir : a == "--data" ? o.dataDir : o.cacheDir) = std::string(*v);
        } else if (a == "--stats") {
            auto v = value("--stats");
            if (!v || v->empty()) return fail("--stats needs a file");
            o.statsFile = std::string(*v);
        } else if (a == "--seed") {
            auto v = value("--seed");
            // Zero is a seed like any other; the optional in Options tells it from no seed given.
            long seed = 0;
            if (!v || !wholeNumber(*v, 0, 2'000'000'000, seed)) return fail("--seed needs a whole number from 0 to 2000000000");
            o.seed = static_cast<unsigned long>(seed);
        } else {
            return fail("unknown argument '" + std::string(a) + "'");
        }
    }
    // Tested once all arguments are read, so that --size may stand before --headless. When both
    // options are out of place the message names --size.
    if (!o.headless && (sizeGiven || !o.screenshots.empty()))
        return fail(std::string(sizeGiven ? "--size" : "--screenshot") +
                    " works only with --headless (a window has its own size and is not saved)");
    // Zero can only mean that --frames was not given, since the smallest value it takes is 1.
    if (o.headless && o.frames == 0) o.frames = 600;
    return o;
}
