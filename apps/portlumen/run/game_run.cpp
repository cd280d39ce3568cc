#include "apps/portlumen/run/game_run.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "apps/portlumen/player/auto_player.h"
#include "apps/portlumen/watch/content_watch.h"
#include "apps/portlumen/cli/data_folder.h"
#include "engine/audio/audio_system.h"
#include "engine/platform/desktop/sdl_audio_backend.h"
#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/core/resources.h"
#include "engine/core/scene_loader.h"
#include "engine/core/template.h"
#include "engine/input/input_system.h"
#include "engine/render/image_file.h"
#include "engine/render/null_backend.h"
#include "engine/render/offscreen_backend.h"
#include "engine/render/render_system.h"
#include "engine/platform/desktop/sdl_input_backend.h"
#include "engine/platform/desktop/sdl_window_backend.h"
#include "engine/services/services.h"
#include "engine/services/social_sdk_local.h"
#include "apps/portlumen/story/event_sources.h"
#include "apps/portlumen/stats/frame_stats.h"
#include "apps/portlumen/recording/input_recording.h"
#include "apps/portlumen/run/language_start.h"
#include "apps/portlumen/stats/level_report.h"
#include "engine/platform/mouse_as_touch.h"
#include "apps/portlumen/run/program_log.h"
#include "apps/portlumen/story/progress_watch.h"
#include "apps/portlumen/story/story_teller.h"
#include "toolkit/Constants.h"
#include "apps/portlumen/story/trace_file.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Unscaled game time a level may take before an unattended run calls it stuck.
constexpr double kLevelTimeLimit = 600;

void complain(const std::string& what) { std::fprintf(stderr, "portlumen: %s\n", what.c_str()); }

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
        return "there is no content folder at '" + o.contentDir + "' (--content); give the folder that holds build.json";
    for (const Screenshot& s : o.screenshots)
        if (auto m = folderMissing(s.file, "--screenshot")) return m;
    if (!o.traceFile.empty())
        if (auto m = folderMissing(o.traceFile, "--trace")) return m;
    if (!o.recordFile.empty())
        if (auto m = folderMissing(o.recordFile, "--record")) return m;
    return std::nullopt;
}

// The build list entry asked for: its path ("Scenes/GamePlay") or its name.
int sceneIndex(Engine& e, const std::string& wanted, std::string& error) {
    const auto& list = e.scenes().buildList();
    if (list.empty()) {
        error = !e.buildSettingsProblem().empty() ? e.buildSettingsProblem()
                                                  : e.resources().displayName("build.json") + " is missing or lists no scenes";
        return -1;
    }
    if (wanted.empty()) return 0;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == wanted) return static_cast<int>(i);
    for (std::size_t i = 0; i < list.size(); ++i)
        if (SceneLoader::nameOf(list[i]) == wanted) return static_cast<int>(i);
    std::string entries;
    for (const auto& s : list) entries += (entries.empty() ? "" : ", ") + s;
    error = "--scene " + wanted + " is not in " + e.resources().displayName("build.json") + ", which lists " + entries;
    return -1;
}

// A developer scene of content/Scenes/ that the build list leaves out (the
// engine's demo), by name or path; empty when there is none.
std::string developerScene(Engine& e, const std::string& wanted) {
    if (wanted.empty()) return {};
    std::string path = wanted.starts_with("Scenes/") ? wanted : "Scenes/" + wanted;
    for (const auto& s : e.scenes().buildList())
        if (s == path) return {};
    return e.resources().readFile(path + ".json") ? path : std::string();
}

// The number of levels in the level manager of the gameplay scene, or 0
// when the scene does not say.
int levelCount(Engine& e) {
    auto attempt = e.resources().tryLoad(typeid(Template), "Scenes/GamePlay");
    if (!attempt.asset) return 0;
    int count = 0;
    auto visit = [&](const TemplateNode& node, auto& self) -> void {
        for (const auto& c : node.components)
            if (c.type && c.type->name == "LevelManager" && c.fields.contains("levelData") &&
                c.fields["levelData"].contains("levels") && c.fields["levelData"]["levels"].is_array())
                count = static_cast<int>(c.fields["levelData"]["levels"].size());
        for (const auto& child : node.children) self(child, self);
    };
    for (const auto& root : std::static_pointer_cast<const Template>(attempt.asset)->roots()) visit(root, visit);
    return count;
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

class Screenshots {
public:
    explicit Screenshots(std::vector<Screenshot> shots) : shots_(std::move(shots)), taken_(shots_.size(), false) {}

    // Saves the shots that are due after this frame; false when one failed.
    bool afterFrame(Engine& e, RenderBackend& screen, bool headless) {
        bool ok = true;
        for (std::size_t i = 0; i < shots_.size(); ++i) {
            const Screenshot& s = shots_[i];
            if (taken_[i]) continue;
            bool due = s.frame ? e.time().frameCount >= static_cast<std::uint64_t>(s.frame)
                               : e.time().unscaledTime >= s.seconds - 1e-9;
            if (!due) continue;
            taken_[i] = true;
            ok = save(screen, s.file, headless) && ok;
        }
        return ok;
    }
    std::vector<std::string> missed() const {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < shots_.size(); ++i)
            if (!taken_[i]) out.push_back(shots_[i].file);
        return out;
    }

private:
    static bool save(RenderBackend& screen, const std::string& file, bool headless) {
        bool saved = false;
        if (headless) {
            saved = static_cast<OffscreenRenderBackend&>(screen).savePng(file);
        } else {
            Texture pixels;
            saved = static_cast<SdlWindowBackend&>(screen).readPixels(pixels) && savePng(pixels, file);
        }
        if (saved) Log::info("screenshot: " + file);
        else Log::error("The screenshot could not be written to " + file + ".");
        return saved;
    }
    std::vector<Screenshot> shots_;
    std::vector<bool> taken_;
};

// $XDG_CACHE_HOME or ~/.cache, then the application identifier.
std::string defaultCacheDir(const Engine& e) {
    const std::string folder = "/" + e.application().identifier + "/drawings";
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) return xdg + folder;
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.cache" + folder;
    return {};
}

// The files a run writes as it goes (trace, recording, stats): the first
// write that fails (a full disk) is said once, naming the file, and the run
// fails, though play goes on.
class OutputCheck {
public:
    void watch(const char* option, const OutputFile& file) { files_.push_back({option, &file, false}); }
    // Before the file goes; what was said of it still fails the run.
    void forget(const OutputFile& file) {
        for (Watched& w : files_)
            if (w.file == &file) w.file = nullptr;
    }
    // False once a file has failed.
    bool check() {
        for (Watched& w : files_) {
            if (w.told || !w.file || !w.file->failed()) continue;
            w.told = true;
            complain(std::string(w.option) + ": writing " + w.file->path() + " failed (" + w.file->error() +
                     "); the file is incomplete");
        }
        return std::none_of(files_.begin(), files_.end(), [](const Watched& w) { return w.told; });
    }

private:
    struct Watched {
        const char* option;
        const OutputFile* file;
        bool told;
    };
    std::vector<Watched> files_;
};

int play(const Options& o, std::FILE* story, FrameStats& stats, OutputCheck& outputs);

}  // namespace

int runGame(const Options& o, std::FILE* story) {
    if (auto problem = checkFiles(o)) {
        complain(*problem);
        return kRunBadArguments;
    }
    FrameStats stats;  // outlives the engine, which logs into it
    if (!o.statsFile.empty() && !stats.open(o.statsFile)) return kRunBadArguments;
    OutputCheck outputs;
    outputs.watch("--stats", stats.output());
    int result = play(o, story, stats, outputs);
    stats.close();
    if (!outputs.check() && result == kRunOk) result = kRunFailed;
    return result;
}

namespace {

int play(const Options& o, std::FILE* story, FrameStats& stats, OutputCheck& outputs) {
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
    const bool fixedClock = o.headless || recording || !o.recordFile.empty() || !o.screenshots.empty();
    EngineConfig config;
    if (fixedClock) config.clock = std::make_unique<FixedClock>(1.0 / 60.0);
    else config.clock = std::make_unique<WallClock>();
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
    if (std::string problem = startLanguage(e, o); !problem.empty()) {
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

    RenderBackend* screen = nullptr;
    SdlWindowBackend* window = nullptr;
    std::unique_ptr<SdlInputBackend> windowInput;
    int width = recording ? recording->header.width : o.width;
    int height = recording ? recording->header.height : o.height;
    if (o.headless) {
        std::unique_ptr<RenderBackend> backend;
        if (o.screenshots.empty()) {
            // Draws nothing, and holds the textures as a phone's GPU would.
            auto null = std::make_unique<NullRenderBackend>(width, height);
            null->holdTextures(true);
            backend = std::move(null);
        } else {
            backend = std::make_unique<OffscreenRenderBackend>(width, height);
        }
        screen = backend.get();
        e.system<RenderSystem>().setBackend(std::move(backend));
    } else {
        SdlWindowBackend::Options windowOptions;
        if (!dataProblem.empty()) windowOptions.title += " - progress is not being saved";
        // Screenshots need the frames, not the pace: as fast as it draws.
        if (!o.screenshots.empty()) windowOptions.vsync = false;
        auto w = std::make_unique<SdlWindowBackend>(windowOptions);
        if (!w->isOpen()) {
            complain("no window could be opened; run with --headless where there is no display");
            return kRunFailed;
        }
        window = w.get();
        windowInput = std::make_unique<SdlInputBackend>();
        screen = w.get();
        e.system<RenderSystem>().setBackend(std::move(w));
        e.system<AudioSystem>().useBackend<SdlAudioBackend>();
    }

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
        RecordingHeader header{seed, screen->width(), screen->height(), scenePath, e.preferences().serialize()};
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
    ProgressWatch progress(e, kLevelTimeLimit);

    if (!(outsideBuild ? e.scenes().loadScenePathNow(scenePath) : e.scenes().loadSceneNow(firstScene))) {
        auto attempt = e.resources().tryLoad(typeid(Template), scenePath);
        complain("the scene " + scenePath + " could not be loaded: " +
                 (attempt.asset ? std::string("its objects could not be made (the log says which)") : attempt.error));
        return kRunFailed;
    }

    std::unique_ptr<AutoPlayer> player;
    if (o.autoplay) {
        player = std::make_unique<AutoPlayer>(e, seed);
        // For long runs (scripts/soak.sh): what the engine holds at each level start.
        SceneObject& report = e.createObject("LevelReport");
        e.keepOnSceneChange(report);
        report.addComponent<LevelReport>();
    }
    std::unique_ptr<InputReplayer> replayer;
    if (recording) replayer = std::make_unique<InputReplayer>(e, std::move(*recording));
    Screenshots shots(o.screenshots);
    // An unattended run stops once the story is back where it began.
    const bool untilWrapped = o.frames == 0 && o.autoplay;
    InputSystem& input = e.system<InputSystem>();
    std::unique_ptr<ContentWatch> watch;
    if (o.watch) watch = std::make_unique<ContentWatch>(e);

    int result = kRunOk;
    bool minimized = false;
    for (long f = 1; o.frames == 0 || f <= o.frames; ++f) {
        if (window) {
            WindowEvents events = windowInput->poll(window->pointerSurface());
            if (events.resized) window->refreshSize();
            if (events.quit) break;
            if (events.focused) e.setApplicationFocused(*events.focused);
            if (events.minimized) minimized = *events.minimized;
            // Out of sight or out of focus the game stands still and is quiet.
            e.setApplicationPaused(minimized || !e.applicationFocused());
            if (e.applicationPaused()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                --f;
                continue;
            }
            if (!replayer)
                for (const PointerEvent& p : events.pointers) input.feed(mouseAsTouch(p));
            if (watch) watch->poll();
        }
        if (replayer) {
            if (replayer->done()) break;
            replayer->beforeFrame();
        }
        if (player) player->beforeFrame();
        for (const Tap& t : o.taps)
            if (t.frame == f) input.simulator().tap({static_cast<float>(t.x), static_cast<float>(height - t.y)});
        stats.frameStarted();
        e.step();
        stats.frameEnded(e);
        if (!shots.afterFrame(e, *screen, o.headless)) result = kRunFailed;
        if (!outputs.check()) result = kRunFailed;
        if (replayer && replayer->mismatch()) {
            complain(o.replayFile + ": the replay stopped: " + *replayer->mismatch() +
                     ". The game or its content has changed since the recording; record it again.");
            result = kRunReplayDiverged;
            break;
        }
        if (untilWrapped && progress.wrapped()) {
            if (story) std::fprintf(story, "The story is back at level %d after %d levels.\n", progress.currentLevel(),
                                    progress.levelsCompleted());
            break;
        }
        if ((player || replayer) && progress.overdue()) {
            complain(*progress.overdue());
            result = kRunFailed;
            break;
        }
    }
    for (const std::string& file : shots.missed()) {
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
