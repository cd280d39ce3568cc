/*
 * Turns the argument list into one Options value, or into a message on standard error and nothing.
 * parseOptions walks the arguments once and has the strict number readers check each value as it
 * is taken. Only when all are read does checkTogether refuse the combinations that clash and fill
 * in what depends on several options, since options may come in any order. No file or folder is
 * opened here: paths, scene names and language codes are passed on as text.
 */
#include "apps/portlumen/cli/options.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

namespace {

// The text is itself the printf format, so a percent sign added to it has to be doubled.
void usage(std::FILE* out) {
    std::fprintf(
        out,
        "usage: portlumen [options]\n"
        "Plays Port Lumen in a window, or headless where there is no display.\n"
        "\n"
        "  --headless               no window: a fixed 60 Hz clock, run as fast as possible\n"
        "  --frames N               stop after N frames (headless default: 600, or with\n"
        "                           --autoplay until the story is back at its first level)\n"
        "  --autoplay               a built-in player reads the bubbles, makes the choices and\n"
        "                           wins the mini-games, through simulated touches only\n"
        "  --seed N                 the random seed (default: fixed when headless, the time otherwise)\n"
        "  --level K                start at level K (1-6), as a player who got there would\n"
        "  --reset                  forget the progress first: start at level 1\n"
        "  --data DIR               where preferences, analytics and the log are kept\n"
        "                           (default: $XDG_DATA_HOME or ~/.local/share, then com.portlumen.story)\n"
        "  --content DIR            where the game's content is (default: the source tree's content/)\n"
        "  --cache DIR              where drawn sprites are kept between runs\n"
        "                           (default: $XDG_CACHE_HOME or ~/.cache, then com.portlumen.story/drawings)\n"
        "  --stats FILE             write each frame's time and heap allocations to FILE\n"
        "                           (bench/game/game_bench.py reads it)\n"
        "  --scene SCENE            start in this entry of content/build.json (\"Scenes/GamePlay\"),\n"
        "                           or in a developer scene of content/Scenes/ outside it (\"Demo\")\n"
        "  --size WxH               headless screen size in pixels (default 1080x1920)\n"
        "  --screenshot FRAME:FILE  save the screen after that frame as PNG (repeatable; in a\n"
        "                           window too, which then runs on the fixed clock)\n"
        "  --screenshot FILE --at SECONDS\n"
        "                           save it once that much game time has passed\n"
        "  --tap FRAME:X,Y          headless: tap there (pixels from the top left, as in a\n"
        "                           screenshot) before that frame (repeatable)\n"
        "  --trace FILE             write one JSON line per event (levels, bubbles, choices,\n"
        "                           mini-games, panels, sounds, haptics, analytics)\n"
        "  --record FILE            write every input with its frame (runs on the fixed clock)\n"
        "  --replay FILE            play a recording back instead of live input\n"
        "  --watch                  reload the level when a content file changes (window)\n"
        "  --explore N              N random walks over all levels, on each supported screen\n"
        "                           shape in turn (--size: on that one); reports what they reached\n"
        "                           and exits non-zero on a stuck level or an error in the log\n"
        "  --jobs N                 walk in N processes at once (default: one per core, at most 8)\n"
        "  --lang CODE              show the texts in this language for this run: en, es, or\n"
        "                           pseudo (every text accented, longer and bracketed, to see\n"
        "                           clipped texts); default: the settings' choice, at first the device's\n"
        "  --verbose                every log line on the terminal too (they always go to the log file)\n"
        "  --help                   this text\n");
}

// Digits with at most one decimal point ("12", "12.5"): no sign, exponent,
// hexadecimal or spaces, which strtod would take.
bool decimalNumber(std::string_view text, double min, double max, double& out) {
    // Points and digits together must make up the whole text, which shuts out every other
    // character: "1e3" has 2 digits and no point in 3 characters and is refused. ".5" and "5."
    // pass, a lone "." has no digit and does not.
    const auto point = std::count(text.begin(), text.end(), '.');
    const auto digits = std::count_if(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (text.size() > 32 || point > 1 || digits == 0 || static_cast<std::size_t>(point + digits) != text.size())
        return false;
    // strtod reads up to a terminating zero, which a view need not have, so it gets a copy.
    std::string s(text);
    double v = std::strtod(s.c_str(), nullptr);
    // Put as "not inside the range" so that a NaN would be refused too. On any refusal `out` keeps
    // its old value.
    if (!(v >= min && v <= max)) return false;
    out = v;
    return true;
}

// Digits only: no sign, no spaces around.
bool wholeNumber(std::string_view text, long min, long max, long& out) {
    // The empty text needs its own test because all_of is true for it. With at most 18 digits the
    // number fits a 64-bit long; where long has 32 bits strtol stops at 2147483647, which is above
    // every maximum used below, so the range test still refuses it. Leading zeros are allowed and
    // count towards the 18.
    if (text.empty() || text.size() > 18 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    // The copy ends the text where the view ends: from "300:choice.png" only "300" reaches strtol.
    long v = std::strtol(std::string(text).c_str(), nullptr, 10);
    if (v < min || v > max) return false;
    out = v;
    return true;
}

// What no single option can say alone.
template <class Fail>
std::optional<Options> checkTogether(Options& o, Fail fail) {
    // These refusals look at what the user typed, so they come before anything below changes the
    // options. `fail` writes the message and gives back the empty result.
    if (!o.replayFile.empty() && (o.autoplay || o.explore))
        return fail("--replay plays the recorded input; it does not go with --autoplay or --explore");
    if (!o.replayFile.empty() && !o.recordFile.empty()) return fail("--record and --replay do not go together");
    if (o.explore && (o.watch || !o.recordFile.empty() || !o.screenshots.empty()))
        return fail("--explore runs headless on its own; leave out --watch, --record and --screenshot");
    if (o.watch && o.headless) return fail("--watch needs the window; leave out --headless");
    // Zero jobs means the option was not given; the parser takes no number below 1, so the two
    // cannot be confused.
    if (o.jobs && !o.explore) return fail("--jobs is for --explore");
    // Set ahead of the defaults below, which depend on headless. A plain --explore therefore gets
    // frames = 600 as well, a value runExplorer does not read.
    if (o.explore) o.headless = true;
    // Headless without a player nothing happens after the first moments.
    if (o.headless && o.frames == 0 && !o.autoplay && o.replayFile.empty()) o.frames = 600;
    // Headless, a time is a frame of the 60 Hz clock: the first at or after it.
    if (o.headless)
        for (Screenshot& s : o.screenshots)
            if (s.frame == 0) s.frame = std::max(1L, static_cast<long>(std::ceil(s.seconds * 60.0 - 1e-6)));
    // Headless times have become frames by now: 12.5 seconds is 12.5 * 60 = frame 750, and 0
    // seconds is raised to frame 1. The 1e-6 taken off before rounding up keeps a product a hair
    // above a whole number from slipping to the next frame. With --frames 600 a shot at 10 seconds
    // (frame 600) passes, one at 12.5 is refused.
    if (o.frames > 0)
        for (const Screenshot& s : o.screenshots) {
            // In a window a shot given by time still has frame 0 here, and no shot is held against
            // the last frame.
            if (o.headless && s.frame > o.frames)
                return fail("the screenshot " + s.file + " falls after the last frame (" + std::to_string(o.frames) +
                            "); raise --frames or take it earlier");
        }
    // The move empties the caller's Options; parseOptions returns at once and does not touch them
    // again.
    return std::optional<Options>(std::move(o));
}

}  // namespace

// The first mistake ends the parse, so at most one message is written. `i` is shared by the loop
// and the `value` helper: whoever takes an argument moves it on.
std::optional<Options> parseOptions(int argc, char** argv) {
    Options o;
    // Returns the empty result, so that each refusal is a single return statement.
    auto fail = [](const std::string& what) -> std::optional<Options> {
        std::fprintf(stderr, "portlumen: %s\n(portlumen --help lists the options)\n", what.c_str());
        return std::nullopt;
    };
    // Holds views into argv, not copies. Only arguments standing where an option is expected get
    // in; a value was already consumed by its option.
    std::set<std::string_view> seen;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        // Only --screenshot and --tap may come more than once; a second
        // value of any other is a mistake rather than a choice.
        if (a.starts_with("--") && a != "--screenshot" && a != "--tap" && !seen.insert(a).second)
            return fail(std::string(a) + " was given twice");
        // Steps `i` onto the value, and the loop's own ++i then goes past it. The next argument is
        // taken whatever it looks like, so after --trace even "--watch" is a file name. At the end
        // of the list it returns nothing and leaves `i` alone.
        auto value = [&](const char* name) -> std::optional<std::string_view> {
            if (i + 1 >= argc) return std::nullopt;
            (void)name;
            return std::string_view(argv[++i]);
        };
        // Exits on the spot, so what follows --help is not looked at, while a mistake before it
        // has already ended the parse.
        if (a == "--help" || a == "-h") {
            usage(stdout);
            std::exit(0);
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--frames") {
            auto v = value("--frames");
            // Starts at 1 because 0 frames stands for "not given" in Options.
            if (!v || !wholeNumber(*v, 1, 100'000'000, o.frames))
                return fail("--frames needs a whole number from 1 to 100000000");
        } else if (a == "--screenshot") {
            auto v = value("--screenshot");
            if (!v || v->empty())
                return fail("--screenshot needs FRAME:FILE or FILE --at SECONDS, for example 300:choice.png");
            // What stands before the first colon decides the form. "300:choice.png" is frame 300;
            // in "a:b.png" the "a" is no number, so the whole text is a file name and needs --at.
            // "0:b.png" goes the same way, as frames start at 1.
            std::size_t colon = v->find(':');
            long frame = 0;
            if (colon != std::string_view::npos && wholeNumber(v->substr(0, colon), 1, 100'000'000, frame)) {
                // For "300:" the colon is at 3 and the size is 4, so nothing is left for the name.
                if (colon + 1 >= v->size())
                    return fail("--screenshot " + std::string(*v) + " names no file after the colon");
                o.screenshots.push_back({frame, 0, std::string(v->substr(colon + 1))});
            } else {
                // `i` stands on the file name now, so --at must be at i + 1 and its number at i +
                // 2. Both are checked to exist before either is read.
                if (i + 2 >= argc || std::string_view(argv[i + 1]) != "--at")
                    return fail("--screenshot " + std::string(*v) +
                                " needs --at SECONDS after it, or the form FRAME:FILE");
                // Steps onto --at itself, so that `value` takes the argument after it.
                ++i;
                auto at = value("--at");
                double seconds = 0;
                if (!at || !decimalNumber(*at, 0, 1'000'000, seconds))
                    return fail("--at needs a number of seconds from 0 to 1000000, for example 12.5");
                // Frame 0 marks a shot given by time; the other form has a frame of at least 1.
                o.screenshots.push_back({0, seconds, std::string(*v)});
            }
        } else if (a == "--tap") {
            auto v = value("--tap");
            // The comma is sought from the colon onwards. In "400:90,90" the colon is at 3 and the
            // comma at 6, so x is the 2 characters from 4 and y is the rest from 7. The tests for
            // a missing colon or comma must stay ahead of the substr calls, because npos + 1 wraps
            // round to 0.
            std::size_t colon = v ? v->find(':') : std::string_view::npos;
            std::size_t comma = v ? v->find(',', colon) : std::string_view::npos;
            long frame = 0, x = 0, y = 0;
            if (!v || colon == std::string_view::npos || comma == std::string_view::npos ||
                !wholeNumber(v->substr(0, colon), 1, 100'000'000, frame) ||
                !wholeNumber(v->substr(colon + 1, comma - colon - 1), 0, 8192, x) ||
                !wholeNumber(v->substr(comma + 1), 0, 8192, y))
                return fail("--tap needs FRAME:X,Y, for example 400:90,90");
            // The casts lose nothing, as both were held to 8192. Whether the point lies on the
            // chosen screen is not checked.
            o.taps.push_back({frame, static_cast<int>(x), static_cast<int>(y)});
        } else if (a == "--at") {
            // The --screenshot branch consumes its own --at, so only a stray one gets here.
            return fail("--at goes right after --screenshot FILE");
        } else if (a == "--size") {
            auto v = value("--size");
            // Splits at the first x: "720x1280" gives 720 and 1280. A second x would land in the
            // height, where wholeNumber refuses it.
            std::size_t x = v ? v->find('x') : std::string_view::npos;
            long w = 0, h = 0;
            if (!v || x == std::string_view::npos || !wholeNumber(v->substr(0, x), 64, 8192, w) ||
                !wholeNumber(v->substr(x + 1), 64, 8192, h))
                return fail("--size needs WIDTHxHEIGHT, each from 64 to 8192, for example 720x1280");
            o.width = static_cast<int>(w);
            o.height = static_cast<int>(h);
            // Kept apart from the numbers, since a typed 1080x1920 looks just like the default.
            o.sizeGiven = true;
        } else if (a == "--scene") {
            auto v = value("--scene");
            if (!v || v->empty())
                return fail("--scene needs an entry of content/build.json, for example Scenes/GamePlay");
            o.scene = std::string(*v);
        } else if (a == "--level") {
            auto v = value("--level");
            long level = 0;
            // How many levels exist is not looked up here; only the range is checked.
            if (!v || !wholeNumber(*v, 1, 1000, level)) return fail("--level needs a level number, 1 for the first");
            o.level = static_cast<int>(level);
        } else if (a == "--reset") {
            o.reset = true;
        } else if (a == "--trace" || a == "--record" || a == "--replay") {
            // `a` still views the option's own text after `value` has moved `i`, so it can name
            // the option in the message and pick the field.
            auto v = value(argv[i]);
            if (!v || v->empty()) return fail(std::string(a) + " needs a file");
            (a == "--trace" ? o.traceFile : a == "--record" ? o.recordFile : o.replayFile) = std::string(*v);
        } else if (a == "--watch") {
            o.watch = true;
        } else if (a == "--explore") {
            auto v = value("--explore");
            long walks = 0;
            if (!v || !wholeNumber(*v, 1, 100'000, walks))
                return fail("--explore needs a number of walks from 1 to 100000");
            o.explore = static_cast<int>(walks);
        } else if (a == "--jobs") {
            auto v = value("--jobs");
            long jobs = 0;
            if (!v || !wholeNumber(*v, 1, 64, jobs)) return fail("--jobs needs a number of processes from 1 to 64");
            o.jobs = static_cast<int>(jobs);
        } else if (a == "--lang") {
            auto v = value("--lang");
            // Only the kind of letters is checked, so an unknown code such as "xx" gets through
            // here.
            if (!v || v->empty() || !std::all_of(v->begin(), v->end(), [](char c) { return c >= 'a' && c <= 'z'; }))
                return fail("--lang needs a language code in small letters: en, es or pseudo");
            o.language = std::string(*v);
        } else if (a == "--verbose") {
            o.verbose = true;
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
            long seed = 0;
            if (!v || !wholeNumber(*v, 0, 2'000'000'000, seed))
                return fail("--seed needs a whole number from 0 to 2000000000");
            // Being optional, the field tells --seed 0 from no seed at all.
            o.seed = static_cast<unsigned long>(seed);
        } else {
            // Bare words end here too: no argument is accepted without its option.
            return fail("unknown argument '" + std::string(a) + "'");
        }
    }
    // The explorer's walks are headless too.
    if (!o.headless && !o.explore && o.sizeGiven)
        return fail("--size works only with --headless (a window has its own size)");
    // headless is still what the user typed at this point. checkTogether switches it on for
    // --explore only afterwards, which is why the size test above has to name explore itself.
    if (!o.headless && !o.taps.empty()) return fail("--tap works only with --headless (in a window, tap yourself)");
    return checkTogether(o, fail);
}
