#include "apps/portlumen/run/game_run.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "apps/portlumen/cli/data_folder.h"
#include "apps/portlumen/player/auto_player.h"
#include "apps/portlumen/recording/input_recording.h"
#include "apps/portlumen/run/language_start.h"
#include "apps/portlumen/run/output_check.h"
#include "apps/portlumen/run/program_log.h"
#include "apps/portlumen/run/scene_choice.h"
#include "apps/portlumen/run/screenshots.h"
#include "apps/portlumen/stats/frame_stats.h"
#include "apps/portlumen/stats/level_report.h"
#include "apps/portlumen/story/event_sources.h"
#include "apps/portlumen/story/progress_watch.h"
#include "apps/portlumen/story/story_teller.h"
#include "apps/portlumen/story/trace_file.h"
#include "apps/portlumen/watch/content_watch.h"
#include "engine/content/resources.h"
#include "engine/content/scene_loader.h"
#include "engine/content/template.h"
#include "engine/core/engine.h"
#include "engine/input/input_system.h"
#include "engine/platform/desktop/desktop_platform.h"
#include "engine/platform/frame_loop.h"
#include "engine/platform/headless/headless_platform.h"
#include "engine/render/render_system.h"
#include "engine/services/services.h"
#include "engine/services/social_sdk_local.h"
#include "engine/storage/preferences.h"
#include "game/toolkit/Constants.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Unscaled game time a level may take before an unattended run calls it stuck.
constexpr double kLevelTimeLimit = 600;

void complain(const std::string& what) {
    std::fprintf(stderr, "portlumen: %s\n", what.c_str());
}

// A file we are asked to write goes into a folder that is already there:
// the program never makes folders outside its data folder.
std::optional<std::string> folderMissing(const std::string& file, const char* option) {
    fs::path parent = fs::path(file).parent_path();
    std::error_code ec;
    if (parent.empty() || fs::is_directory(parent, ec)) return std::nullopt;
    return std::string("the folder '") + parent.string() + "' for " + option + " " + file +
           " does not exist; make it first or write somewhere else";
}

std::optional<std::string> checkFiles(const Options& o) {
    std::error_code ec;
    if (!o.contentDir.empty() && !fs::is_directory(o.contentDir, ec))
        return "there is no content folder at '" + o.contentDir +
               "' (--content); give the folder that holds build.json";
    for (const Screenshot& s : o.screenshots)
        if (auto m = folderMissing(s.file, "--screenshot")) return m;
    if (!o.traceFile.empty())
        if (auto m = folderMissing(o.traceFile, "--trace")) return m;
    if (!o.recordFile.empty())
        if (auto m = folderMissing(o.recordFile, "--record")) return m;
    return std::nullopt;
}

// A folder of our own under the system's temporary folder, removed with it.
class TemporaryFolder {
  public:
    std::string make() {
        std::string pattern = (fs::temp_directory_path() / "portlumen-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
        return path_;
    }
    ~TemporaryFolder() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }

  private:
    std::string path_;
};

// $XDG_CACHE_HOME or ~/.cache, then the application identifier.
std::string defaultCacheDir(const Engine& e) {
    const std::string folder = "/" + e.application().identifier + "/drawings";
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) return xdg + folder;
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.cache" + folder;
    return {};
}

// What the program does around each frame of the loop, in this order: the
// content watch, the replay's or the built-in player's input, the taps, then
// the frame statistics closest to the step; after it the screenshots, the
// files' check, and whether the run is over (a replay that went elsewhere,
// the story back where it began, a level stuck).
class RunTool final : public FrameLoop::Tool {
  public:
    RunTool(const Options& o, Engine& e, Platform& platform, std::FILE* story, FrameStats& stats, OutputCheck& outputs,
            int& result)
        : o_(o),
          e_(e),
          platform_(platform),
          story_(story),
          stats_(stats),
          outputs_(outputs),
          result_(result),
          shots_(o.screenshots),
          progress_(e, kLevelTimeLimit) {}

    std::unique_ptr<ContentWatch> watch;
    std::unique_ptr<InputReplayer> replayer;
    std::unique_ptr<AutoPlayer> player;
    InputSystem* input = nullptr;  // for the taps
    int screenHeight = 0;

    bool beforeStep(long frame) override {
        if (watch) watch->poll();
        if (replayer) {
            if (replayer->done()) return false;
            replayer->beforeFrame();
        }
        if (player) player->beforeFrame();
        for (const Tap& t : o_.taps)
            if (t.frame == frame)
                input->simulator().tap({static_cast<float>(t.x), static_cast<float>(screenHeight - t.y)});
        stats_.frameStarted();
        return true;
    }

    bool afterStep(long) override {
        stats_.frameEnded(e_);
        if (!shots_.afterFrame(e_, platform_)) result_ = kRunFailed;
        if (!outputs_.check()) result_ = kRunFailed;
        if (replayer && replayer->mismatch()) {
            complain(o_.replayFile + ": the replay stopped: " + *replayer->mismatch() +
                     ". The game or its content has changed since the recording; record it again.");
            result_ = kRunReplayDiverged;
            return false;
        }
        // An unattended run stops once the story is back where it began.
        if (o_.frames == 0 && o_.autoplay && progress_.wrapped()) {
            if (story_)
                std::fprintf(story_, "The story is back at level %d after %d levels.\n", progress_.currentLevel(),
                             progress_.levelsCompleted());
            return false;
        }
        if ((player || replayer) && progress_.overdue()) {
            complain(*progress_.overdue());
            result_ = kRunFailed;
            return false;
        }
        return true;
    }

    const Screenshots& shots() const { return shots_; }

  private:
    const Options& o_;
    Engine& e_;
    Platform& platform_;
    std::FILE* story_;
    FrameStats& stats_;
    OutputCheck& outputs_;
    int& result_;
    Screenshots shots_;
    ProgressWatch progress_;
};

int play(const Options& o, Platform& platform, std::FILE* story, FrameStats& stats, OutputCheck& outputs);

}  // namespace

std::unique_ptr<Platform> platformFor(const Options& options) {
    if (options.headless) return std::make_unique<HeadlessPlatform>();
    return std::make_unique<DesktopPlatform>();
}

int runGame(const Options& o, Platform& platform, std::FILE* story) {
    if (auto problem = checkFiles(o)) {
        complain(*problem);
        return kRunBadArguments;
    }
    FrameStats stats;  // outlives the engine, which logs into it
    if (!o.statsFile.empty() && !stats.open(o.statsFile)) return kRunBadArguments;
    OutputCheck outputs;
    outputs.watch("--stats", stats.output());
    int result = play(o, platform, story, stats, outputs);
    stats.close();
    if (!outputs.check() && result == kRunOk) result = kRunFailed;
    return result;
}

namespace {

int play(const Options& o, Platform& platform, std::FILE* story, FrameStats& stats, OutputCheck& outputs) {
    std::optional<Recording> recording;
    if (!o.replayFile.empty()) {
        std::string error;
        recording = readRecording(o.replayFile, error);
        if (!recording) {
            complain(error);
            return kRunBadArguments;
        }
    }
    // A replay leaves the player's own data alone.
    TemporaryFolder scratch;
    std::string dataDir = o.dataDir;
    if (recording && dataDir.empty()) dataDir = scratch.make();

    // Runs that must come out the same every time step a fixed clock: a
    // window's screenshots then show what the same run headless shows.
    const bool fixedClock = platform.fixedClock() || recording || !o.recordFile.empty() || !o.screenshots.empty();
    EngineConfig config;
    std::uint64_t seed = recording ? recording->header.seed
                         : o.seed  ? *o.seed
                         : fixedClock
                             ? 0x5eed
                             : static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    config.randomSeed = seed;
    config.contentDir = o.contentDir;
    config.dataDir = dataDir;
    config.persistPreferences = true;
    config.shareAssetsAcrossEngines = false;  // one engine: a scene change frees what the next scene does not use
    if (recording) {
        auto shared = std::make_shared<MemoryPreferenceBackend::Shared>();
        if (!recording->header.preferences.empty()) shared->text = recording->header.preferences;
        config.preferences = std::make_unique<MemoryPreferenceBackend>(shared);
    }
    FrameLoop::configure(config, platform, fixedClock);
    auto log = std::make_shared<ProgramLog>(o.verbose);
    config.logToTerminal = false;
    config.extraLogSink = log;

    Engine e(std::move(config));
    if (auto sink = stats.logSink()) e.logger().addSink(sink);
    stats.listen(e);
    if (fixedClock) {
        // The social SDK finishes at the end of the first frame rather than on
        // a thread of its own, so that the boot takes the same frames each run.
        LocalSocialSdk::Options social;
        social.useThreads = false;
        Services::of(e).use<LocalSocialSdk>(social);
    }
    const std::string dataProblem = dataFolderProblem(e.dataDir());
    if (!dataProblem.empty())
        complain("progress and settings will NOT be kept: the data folder " + e.dataDir() + " cannot be written (" +
                 dataProblem + "); choose another with --data DIR");
    else if (!log->openFile(e.dataDir() + "/portlumen.log"))
        complain("the log cannot be written to " + e.dataDir() + "/portlumen.log; it goes to the terminal only");
    Log::info(Application::productName() + " " + Application::version() + (o.headless ? " (headless)" : ""));
    if (std::string problem = startLanguage(e, o, platform.locale()); !problem.empty()) {
        complain(problem);
        return kRunBadArguments;
    }

    std::string error;
    std::string scenePath;
    if (recording) {
        scenePath = recording->header.scene;
    } else if (std::string developer = developerScene(e, o.scene); !developer.empty()) {
        scenePath = developer;
    } else {
        int index = sceneIndex(e, o.scene, error);
        if (index < 0) {
            complain(error);
            return kRunBadArguments;
        }
        scenePath = e.scenes().buildList()[static_cast<std::size_t>(index)];
    }
    const bool outsideBuild = !developerScene(e, scenePath).empty();
    int firstScene = outsideBuild ? -1 : sceneIndex(e, scenePath, error);
    if (firstScene < 0 && !outsideBuild) {
        complain(o.replayFile + ": the recording starts in " + scenePath + ", which the content no longer has");
        return kRunReplayDiverged;
    }

    if (!recording) {
        const std::string& key = Generic::Constants::PlayerPrebs_currentLevel;
        if (o.reset) e.preferences().deleteKey(key);
        if (o.level > 0) {
            int levels = levelCount(e);
            if (levels > 0 && o.level > levels) {
                complain("--level " + std::to_string(o.level) + ": the game has levels 1 to " + std::to_string(levels));
                return kRunBadArguments;
            }
            // A player who reached level K has K-1 stored as the current index.
            e.preferences().setInt(key, o.level - 1);
        }
        e.preferences().save();
    }

    reportServiceEvents(e);
    SoundEventSource sounds(e);

    SurfaceRequest surface;
    surface.width = recording ? recording->header.width : o.width;
    surface.height = recording ? recording->header.height : o.height;
    surface.readable = !o.screenshots.empty();
    if (!dataProblem.empty()) surface.notice = "progress is not being saved";
    if (!platform.attach(e, surface)) {
        complain("no window could be opened; run with --headless where there is no display");
        return kRunFailed;
    }
    const RenderBackend& screen = e.system<RenderSystem>().backend();

    // Set once the screen is known: drawings are kept at the size it shows them.
    e.system<RenderSystem>().setDrawingCache(o.cacheDir.empty() ? defaultCacheDir(e) : o.cacheDir);

    std::unique_ptr<StoryTeller> teller;
    if (story) teller = std::make_unique<StoryTeller>(e, story);
    TraceFile trace;
    if (!o.traceFile.empty() && !trace.open(e, o.traceFile, error)) {
        complain(error);
        return kRunBadArguments;
    }
    InputRecorder recorder;
    if (!o.recordFile.empty()) {
        RecordingHeader header{seed, screen.width(), screen.height(), scenePath, e.preferences().serialize()};
        if (!recorder.start(e, o.recordFile, header, error)) {
            complain(error);
            return kRunBadArguments;
        }
    }
    outputs.watch("--trace", trace.output());
    outputs.watch("--record", recorder.output());
    struct Unwatch {
        OutputCheck& outputs;
        const TraceFile& trace;
        const InputRecorder& recorder;
        ~Unwatch() {
            outputs.forget(trace.output());
            outputs.forget(recorder.output());
        }
    } unwatch{outputs, trace, recorder};
    int result = kRunOk;
    RunTool tool(o, e, platform, story, stats, outputs, result);
    tool.screenHeight = surface.height;

    if (!(outsideBuild ? e.scenes().loadScenePathNow(scenePath) : e.scenes().loadSceneNow(firstScene))) {
        auto attempt = e.resources().tryLoad(typeid(Template), scenePath);
        complain("the scene " + scenePath + " could not be loaded: " +
                 (attempt.asset ? std::string("its objects could not be made (the log says which)") : attempt.error));
        return kRunFailed;
    }

    if (o.autoplay) {
        tool.player = std::make_unique<AutoPlayer>(e, seed);
        // For long runs (scripts/soak.sh): what the engine holds at each level start.
        SceneObject& report = e.createObject("LevelReport");
        e.keepOnSceneChange(report);
        report.addComponent<LevelReport>();
    }
    if (recording) tool.replayer = std::make_unique<InputReplayer>(e, std::move(*recording));
    tool.input = &e.system<InputSystem>();
    if (o.watch) tool.watch = std::make_unique<ContentWatch>(e);

    FrameLoop::Options loopOptions;
    loopOptions.frames = o.frames;
    loopOptions.platformPointers = !tool.replayer;  // a replay is the only input
    FrameLoop loop(e, platform, loopOptions);
    loop.add(tool);
    loop.run();

    for (const std::string& file : tool.shots().missed()) {
        complain("the screenshot " + file + " was not taken: the run ended first");
        result = kRunFailed;
    }
    recorder.finish();
    trace.close();
    if (!outputs.check()) result = kRunFailed;
    // Progress that could not be kept is a failed run, though play went on.
    e.preferences().save();
    if (e.preferences().dirty() && result == kRunOk) result = kRunFailed;
    Log::info("ran " + std::to_string(e.time().frameCount) + " frames, " + std::to_string(e.time().time) +
              " s of game time");
    return result;
}

}  // namespace
