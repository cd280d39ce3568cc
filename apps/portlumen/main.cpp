// The game's program. For now it runs the engine's demo: a small scene with
// per-frame components, a routine and tweens, stepped headless on a fixed
// clock, printing what happened.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/tween/tween.h"

using namespace engine;

namespace {

struct Options {
    bool headless = false;
    int frames = 180;
};

void usage(std::FILE* out) {
    std::fprintf(out,
                 "usage: portlumen [--headless] [--frames N]\n"
                 "  --headless   run without a window on a fixed 60 Hz clock\n"
                 "  --frames N   frames to run (default 180)\n");
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames") {
            char* end = nullptr;
            long n = i + 1 < argc ? std::strtol(argv[i + 1], &end, 10) : -1;
            if (i + 1 >= argc || *end != '\0' || n < 1 || n > 10'000'000) {
                std::fprintf(stderr, "portlumen: --frames needs a whole number from 1 to 10000000\n");
                return false;
            }
            o.frames = static_cast<int>(n);
            ++i;
        } else if (a == "--help" || a == "-h") {
            usage(stdout);
            std::exit(0);
        } else {
            std::fprintf(stderr, "portlumen: unknown argument '%s'\n", argv[i]);
            usage(stderr);
            return false;
        }
    }
    return true;
}

// Reports the seconds as they pass, from a routine.
class Clockwork : public Component {
public:
    void start() override { startRoutine(tick()); }
    Routine tick() {
        for (int s = 1;; ++s) {
            co_await wait::seconds(1);
            Log::info("routine: " + std::to_string(s) + " s of game time, frame " +
                      std::to_string(Time::frameCount()));
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) return 2;

    EngineConfig config;
    config.persistPreferences = true;
    Engine e(std::move(config));
    Log::info(Application::productName() + " " + Application::version() + " (engine demo" +
              (options.headless ? ", headless" : "") + ")");

    int runs = Prefs::getInt("demo_runs") + 1;
    Prefs::setInt("demo_runs", runs);
    Log::info("run number " + std::to_string(runs) + " on this machine");

    e.createObject("Clockwork").addComponent<Clockwork>();
    SceneObject& boat = e.createObject("Boat");
    Tween::moveLocalX(boat, 10, 1.5f).setEase(Ease::InOutSine).setOnComplete([&boat] {
        Log::info("tween: the boat reached x = " + std::to_string(boat.transform().localPosition().x));
    });
    Tween::delayedCall(0.5f, [] { Log::info("delayed call after 0.5 s"); });

    e.stepFrames(options.frames);
    Log::info("ran " + std::to_string(e.time().frameCount) + " frames, " + std::to_string(e.time().time) +
              " s of game time, " + std::to_string(e.objectCount()) + " objects");
    return 0;
}
