/*
 * Runs many seeded walks of the story in forked child processes, merges what they report and
 * compares it with what the content offers. Control goes from runExplorer to walkInWorkers, which
 * forks the children; each calls walk for its share and sends every WalkResult through a pipe as
 * one JSON line. The parent reads the pipes with poll, turns lines back into Reported values and
 * sorts them by walk. Only after that does the parent build an engine of its own, to read the
 * options and mini-games from the levels. Children share no memory with the parent, so a result
 * that is not in the line is lost.
 */
#include "apps/portlumen/explorer/explorer.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "apps/portlumen/explorer/bubble_face_check.h"
#include "apps/portlumen/player/auto_player.h"
#include "apps/portlumen/run/language_start.h"
#include "apps/portlumen/run/run_result.h"
#include "apps/portlumen/story/progress_watch.h"
#include "engine/content/reflection.h"
#include "engine/content/resources.h"
#include "engine/content/scene_loader.h"
#include "engine/content/template.h"
#include "engine/events/events.h"
#include "engine/platform/frame_loop.h"
#include "engine/platform/headless/headless_platform.h"
#include "engine/storage/preferences.h"
#include "tools/content_check/story_checks.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Game time a level may take in a walk, mischief and mini-games included.
constexpr double kLevelLimitSeconds = 300;
// The 65th completed level ends a walk as a failure, so a story that never wraps cannot run on for
// ever.
constexpr int kLevelsAtMost = 64;

// What one walk brings back. A field added here must also go into toLine and fromLine, or it stays
// behind in the child process.
struct WalkResult {
    // The key is the number from the latest level_start event, or 0 for a pick made before any
    // level started.
    std::map<int, std::set<std::string>> picked;  // options picked, by level
    std::set<std::string> miniGames;              // started
    std::set<std::string> won;
    std::vector<std::string> failures;
    int levels = 0;
};

// Keeps the error lines of a walk, each once.
class ErrorLines final : public LogSink {
  public:
    // The lock covers both the search and the insert, so two threads that log the same line at
    // once cannot both add it.
    void write(LogLevel level, std::string_view text) override {
        if (level != LogLevel::Error) return;
        std::lock_guard lock(mutex_);
        std::string line(text);
        if (std::find(lines_.begin(), lines_.end(), line) == lines_.end()) lines_.push_back(std::move(line));
    }
    // Returns a copy taken under the lock, so the caller can go through it while logging
    // continues.
    std::vector<std::string> lines() {
        std::lock_guard lock(mutex_);
        return lines_;
    }

  private:
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

// What the content offers: the options of each level and every mini-game.
struct Offer {
    // Keyed from 1 in the order of the level list, to match the level numbers that walks report.
    std::map<int, std::vector<std::string>> options;
    std::set<std::string> miniGames;
};

// Works from the content alone, without playing: it finds the LevelManager components in the
// GamePlay scene, takes the level names from their levelData, then loads each level as a template
// and asks storyOf for its options and mini-games. If the scene does not load, the offer stays
// empty.
Offer whatTheLevelsOffer(Engine& e) {
    Offer offer;
    auto attempt = e.resources().tryLoad(typeid(Template), "Scenes/GamePlay");
    if (!attempt.asset) return offer;
    std::vector<std::string> levels;
    // A lambda cannot call itself by name, so it is handed itself as `self` to go down the tree of
    // nodes.
    auto visit = [&](const TemplateNode& node, auto& self) -> void {
        for (const auto& c : node.components)
            if (c.type && c.type->name == "LevelManager" && c.fields.contains("levelData"))
                for (const auto& l : c.fields["levelData"].value("levels", Json::array()))
                    if (l.is_string()) levels.push_back(l.get<std::string>());
        for (const auto& child : node.children) self(child, self);
    };
    for (const auto& root : std::static_pointer_cast<const Template>(attempt.asset)->roots()) visit(root, visit);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        auto tpl = e.resources().tryLoad(typeid(Template), levels[i]);
        // A level that does not load is left out but keeps its number: if the first of three
        // fails, the others are still levels 2 and 3.
        if (!tpl.asset) continue;
        TemplateStory story = storyOf(*std::static_pointer_cast<const Template>(tpl.asset));
        // Taking the reference creates the entry, so a level without options is still listed in
        // the report, with nothing after its number.
        auto& list = offer.options[static_cast<int>(i) + 1];
        for (auto& o : story.options)
            if (std::find(list.begin(), list.end(), o) == list.end()) list.push_back(o);
        offer.miniGames.insert(story.miniGames.begin(), story.miniGames.end());
    }
    return offer;
}

// Shared by the walks and by the content reading in runExplorer, so both see the same content
// folder. The preferences live in memory, which keeps one walk's progress from reaching the next.
EngineConfig walkConfig(const Options& o, Platform& platform, std::uint64_t seed, const std::string& dataDir,
                        std::shared_ptr<LogSink> errors) {
    EngineConfig c;
    c.randomSeed = seed;
    c.contentDir = o.contentDir;
    c.dataDir = dataDir;
    c.preferences = std::make_unique<MemoryPreferenceBackend>();  // every walk starts at level 1
    FrameLoop::configure(c, platform);
    c.logToTerminal = false;
    c.extraLogSink = std::move(errors);
    return c;
}

// The screen of a walk: each supported shape in turn, or the one of --size.
ScreenShape screenOf(const Options& o, int walkIndex) {
    // With four shapes, for example, walk index 5 gets shape 1 (5 % 4). The shape depends on the
    // index alone, not on the worker that runs the walk.
    if (o.sizeGiven) return {"--size", o.width, o.height};
    const auto& shapes = supportedScreenShapes();
    return shapes[static_cast<std::size_t>(walkIndex) % shapes.size()];
}

// "walk 3 (seed 3, 1080x2340)": what --explore 1 --seed S --size WxH walks again.
std::string walkName(const Options& o, int walkIndex, std::uint64_t seed) {
    // Indexes count from 0 and names from 1: index 2 with a first seed of 1 is "walk 3 (seed 3,
    // ...)". The screen is worked out again from the index, so the result need not carry it.
    ScreenShape screen = screenOf(o, walkIndex);
    return "walk " + std::to_string(walkIndex + 1) + " (seed " + std::to_string(seed) + ", " +
           std::to_string(screen.width) + "x" + std::to_string(screen.height) + ")";
}

// A walk's frames: the player's touches before each, then the look at the
// bubble and whether the walk is over.
class WalkTool final : public FrameLoop::Tool {
  public:
    WalkTool(AutoPlayer& player, BubbleFaceCheck& faces, ProgressWatch& progress, WalkResult& result)
        : player_(player), faces_(faces), progress_(progress), result_(result) {}

    // Returning false ends the walk before another frame is played. This is the normal end: the
    // story has wrapped, and no failure is added.
    bool beforeStep(long) override {
        if (progress_.wrapped()) return false;
        player_.beforeFrame();
        return true;
    }
    // The bubble is looked at first, so the last frame of a walk that fails here is still checked.
    bool afterStep(long) override {
        faces_.afterFrame();
        if (auto why = progress_.overdue()) {
            result_.failures.push_back(*why);
            return false;
        }
        // The 64th completed level is still allowed; only one more trips this.
        if (progress_.levelsCompleted() > kLevelsAtMost) {
            result_.failures.push_back("the story did not come back to level 1 after " + std::to_string(kLevelsAtMost) +
                                       " levels");
            return false;
        }
        return true;
    }

  private:
    AutoPlayer& player_;
    BubbleFaceCheck& faces_;
    ProgressWatch& progress_;
    WalkResult& result_;
};

// Plays one whole walk in this process and collects its result. The platform is declared before
// the engine, so it is destroyed after it. Problems become texts in `failures`; an empty list
// means the walk went well.
WalkResult walk(const Options& o, std::uint64_t seed, const ScreenShape& screen, const std::string& dataDir) {
    WalkResult result;
    auto errors = std::make_shared<ErrorLines>();
    HeadlessPlatform::Options screenOptions;
    screenOptions.holdTextures = false;
    HeadlessPlatform platform(screenOptions);
    Engine e(walkConfig(o, platform, seed, dataDir, errors));
    SurfaceRequest surface;
    surface.width = screen.width;
    surface.height = screen.height;
    platform.attach(e, surface);
    if (std::string problem = startLanguage(e, o, platform.locale()); !problem.empty()) {
        result.failures.push_back(problem);
        return result;
    }
    int level = 0;
    // Registered before the first scene is loaded, so that events raised during loading are
    // counted too. The lambda holds references to `level` and `result`, which is why it must be
    // removed before this function returns.
    auto id = e.system<EventHub>().addListener([&](const GameEvent& ev) {
        if (ev.kind == "level_start")
            level = ev.fields.value("level", 0);
        else if (ev.kind == "level_complete")
            ++result.levels;
        else if (ev.kind == "choice_picked")
            result.picked[level].insert(ev.fields.value("text", ""));
        else if (ev.kind == "minigame_start")
            result.miniGames.insert(ev.fields.value("type", ""));
        else if (ev.kind == "minigame_won")
            result.won.insert(ev.fields.value("type", ""));
    });
    ProgressWatch progress(e, kLevelLimitSeconds);
    // The empty list is tested first, so index 0 is only asked for when there is a scene 0.
    if (e.scenes().buildList().empty() || !e.scenes().loadSceneNow(0)) {
        result.failures.push_back("the first scene of the build list could not be loaded");
    } else {
        AutoPlayer::Style style;
        style.glanceSeconds = 0.3;
        style.readingSecondsPerChar = 0;
        style.mischief = 5;
        // The xor gives the player a seed that differs from the engine's, yet still follows from
        // the walk's seed, so the same seed gives the same player.
        AutoPlayer player(e, seed ^ 0x9e3779b97f4a7c15ull, style);
        BubbleFaceCheck faces(e);
        // The player, the bubble check and the tool all refer to the engine or to each other; this
        // block ends their lives before the engine's.
        WalkTool tool(player, faces, progress, result);
        FrameLoop loop(e, platform);
        loop.add(tool);
        loop.run();
        for (const auto& p : faces.problems()) result.failures.push_back(p);
    }
    // `level` is destroyed before the engine, so an event raised while the engine shuts down would
    // otherwise write to a dead variable.
    e.system<EventHub>().removeListener(id);
    // Read last, and also when the first scene failed to load, so the log lines that explain that
    // failure are reported with it.
    for (const std::string& line : errors->lines()) result.failures.push_back("error in the log: " + line);
    return result;
}

// Two items a and b become "a", "b" with the quotes; an empty list gives an empty string.
std::string quoteList(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& i : items) out += (out.empty() ? "\"" : ", \"") + i + "\"";
    return out;
}

// A walk's result travels from a worker process as one JSON line.
std::string toLine(int walkIndex, std::uint64_t seed, const WalkResult& r) {
    // JSON escapes a line break inside a text, so the one added at the end is the only one and the
    // reader can split on it. The replace handler puts a substitute character for invalid UTF-8
    // where dump would otherwise throw and lose the walk.
    nlohmann::json j = {{"walk", walkIndex},
                        {"seed", seed},
                        {"levels", r.levels},
                        {"started", r.miniGames},
                        {"won", r.won},
                        {"failures", r.failures},
                        {"picked", nlohmann::json::object()}};
    // JSON object keys are strings, so level 3 travels as "3" and fromLine turns it back with
    // stoi.
    for (const auto& [level, texts] : r.picked) j["picked"][std::to_string(level)] = texts;
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

// A result together with the index and seed needed to name its walk, since lines from several
// workers arrive mixed.
struct Reported {
    int walk = 0;
    std::uint64_t seed = 0;
    WalkResult result;
};

// The inverse of toLine; the key names must agree. A missing key, a wrong type or broken JSON
// throws and gives nullopt. The caller drops such a line, and the walk then counts as one that did
// not report back.
std::optional<Reported> fromLine(const std::string& line) {
    try {
        const Json j = parseJson(line);
        Reported r;
        r.walk = j.at("walk").get<int>();
        r.seed = j.at("seed").get<std::uint64_t>();
        r.result.levels = j.at("levels").get<int>();
        r.result.miniGames = j.at("started").get<std::set<std::string>>();
        r.result.won = j.at("won").get<std::set<std::string>>();
        r.result.failures = j.at("failures").get<std::vector<std::string>>();
        for (auto it = j.at("picked").begin(); it != j.at("picked").end(); ++it)
            r.result.picked[std::stoi(it.key())] = it.value().get<std::set<std::string>>();
        return r;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Runs walks first, first + jobs, ... in a child process writing to `fd`.
[[noreturn]] void worker(const Options& o, int first, int jobs, std::uint64_t firstSeed, const std::string& dataDir,
                         int fd) {
    // Worker 1 of 3 with 8 walks runs indexes 1, 4 and 7. The seed comes from the index, so a walk
    // plays the same whatever the number of workers.
    for (int i = first; i < o.explore; i += jobs) {
        std::uint64_t seed = firstSeed + static_cast<std::uint64_t>(i);
        std::string line = toLine(i, seed, walk(o, seed, screenOf(o, i), dataDir));
        // A pipe may take only part of a long line, so the rest is written until none is left. If
        // nothing can be written the child gives up, and its remaining walks go unreported.
        for (std::size_t done = 0; done < line.size();) {
            ssize_t n = ::write(fd, line.data() + done, line.size() - done);
            if (n <= 0) ::_exit(3);
            done += static_cast<std::size_t>(n);
        }
    }
    ::close(fd);
    // _exit skips the exit handlers and static destructors copied from the parent, but it also
    // skips the flush of stdio, hence the explicit one.
    std::fflush(nullptr);
    ::_exit(0);
}

// The walks in `jobs` worker processes; each result in walk order.
std::vector<Reported> walkInWorkers(const Options& o, int jobs, std::uint64_t firstSeed, const std::string& dataDir,
                                    std::FILE* out) {
    // The parent's side of one worker: the read end of its pipe and the bytes that do not yet make
    // a full line.
    struct Child {
        pid_t pid;
        int fd;
        std::string buffer;
        bool open = true;
    };
    std::vector<Child> children;
    std::fflush(nullptr);  // nothing buffered is written twice
    for (int k = 0; k < jobs; ++k) {
        int fds[2];
        // If a pipe or a fork fails, the workers already started carry on with their own share.
        // The stride stays `jobs`, so the walks of the workers that never started are found
        // missing in runExplorer.
        if (::pipe(fds) != 0) break;
        pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            // The fork copied the read ends of the earlier workers' pipes; the child has no use
            // for them.
            for (const Child& c : children) ::close(c.fd);
            worker(o, k, jobs, firstSeed, dataDir, fds[1]);
        }
        ::close(fds[1]);
        // The parent has just closed its copy of the write end. Without that, read would never
        // report the end of the pipe after the worker exits, and the loop below would wait for
        // ever.
        if (pid < 0) {
            ::close(fds[0]);
            break;
        }
        children.push_back({pid, fds[0], {}});
    }
    std::vector<Reported> results;
    int failed = 0;
    std::vector<pollfd> polls;
    // Takes at most one chunk from each ready worker per round, until every pipe has reached its
    // end.
    while (true) {
        polls.clear();
        for (const Child& c : children)
            if (c.open) polls.push_back({c.fd, POLLIN, 0});
        if (polls.empty()) break;
        if (::poll(polls.data(), polls.size(), -1) < 0) break;
        for (Child& c : children) {
            if (!c.open) continue;
            auto p = std::find_if(polls.begin(), polls.end(), [&](const pollfd& x) { return x.fd == c.fd; });
            // POLLHUP counts as ready because a worker that has exited may leave no data: the read
            // then returns 0, which closes the entry.
            if (p == polls.end() || !(p->revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char chunk[4096];
            ssize_t n = ::read(c.fd, chunk, sizeof chunk);
            // The end of the pipe or an error. A half line left in the buffer is dropped, since
            // its walk was cut off while reporting.
            if (n <= 0) {
                c.open = false;
                ::close(c.fd);
                continue;
            }
            c.buffer.append(chunk, static_cast<std::size_t>(n));
            // One chunk can hold several lines or stop in the middle of one. From "A\nB" the line
            // A is parsed and B waits for the next read.
            for (std::size_t nl; (nl = c.buffer.find('\n')) != std::string::npos;) {
                if (auto r = fromLine(c.buffer.substr(0, nl))) {
                    results.push_back(std::move(*r));
                    const Reported& last = results.back();
                    failed += last.result.failures.empty() ? 0 : 1;
                    // With 25 walks, progress is printed at 10, 20 and 25. `failed` counts walks
                    // with a failure, not the failures themselves.
                    if (out && (results.size() % 10 == 0 || static_cast<int>(results.size()) == o.explore))
                        std::fprintf(out, "%zu of %d walks done, %d with failures\n", results.size(), o.explore,
                                     failed);
                }
                c.buffer.erase(0, nl + 1);
            }
        }
    }
    // Reaps the workers so that none is left as a zombie. A worker that died is noticed by its
    // missing results, not by its status.
    for (const Child& c : children) {
        int status = 0;
        ::waitpid(c.pid, &status, 0);
    }
    // Lines arrive in the order the walks finish, which changes from run to run. Sorting makes the
    // report steady and makes "the first walk" of a failure the one with the lowest index.
    std::sort(results.begin(), results.end(), [](const Reported& a, const Reported& b) { return a.walk < b.walk; });
    return results;
}

}  // namespace

// Prints progress and report to `out` when it is given; the outcome is in the return value.
int runExplorer(const Options& o, std::FILE* out) {
    std::error_code ec;
    if (!o.contentDir.empty() && !fs::is_directory(o.contentDir, ec)) {
        std::fprintf(stderr, "portlumen: there is no content folder at '%s' (--content)\n", o.contentDir.c_str());
        return kRunBadArguments;
    }
    // The walks' analytics files go to a folder of their own.
    std::string pattern = (fs::temp_directory_path() / "portlumen-explore-XXXXXX").string();
    // mkdtemp writes the final name into `pattern`. On failure the name stays empty, and the
    // removal further down is skipped.
    std::string dataDir = ::mkdtemp(pattern.data()) ? pattern : std::string();
    const std::uint64_t firstSeed = o.seed ? *o.seed : 1;
    // hardware_concurrency may return 0, which the clamp turns into 1; 16 cores give 8 workers. A
    // number given in the options is not clamped.
    int jobs = o.jobs ? o.jobs : std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8);
    jobs = std::min(jobs, o.explore);
    const std::string screens = o.sizeGiven ? std::to_string(o.width) + "x" + std::to_string(o.height)
                                            : std::to_string(supportedScreenShapes().size()) + " screen shapes";
    if (out)
        std::fprintf(out, "Exploring: %d walks from seed %llu on %s in %d processes.\n", o.explore,
                     static_cast<unsigned long long>(firstSeed), screens.c_str(), jobs);

    // This forks, and fork copies only the calling thread, so anything that starts threads must
    // come later in this function.
    std::vector<Reported> results = walkInWorkers(o, jobs, firstSeed, dataDir, out);
    std::map<int, std::set<std::string>> picked;
    std::set<std::string> started, won;
    // The same failure in many walks is told once, with how often and where first.
    std::vector<std::string> failures;
    std::map<std::string, std::pair<int, std::string>> seenFailures;  // text: count, first walk
    for (const Reported& r : results) {
        for (auto& [level, texts] : r.result.picked) picked[level].insert(texts.begin(), texts.end());
        started.insert(r.result.miniGames.begin(), r.result.miniGames.end());
        won.insert(r.result.won.begin(), r.result.won.end());
        for (const auto& f : r.result.failures) {
            // try_emplace keeps the first walk name and ignores later ones. The count starts at 0
            // and is raised below for the first sighting too.
            auto [it, first] = seenFailures.try_emplace(f, 0, walkName(o, r.walk, r.seed));
            if (first) failures.push_back(f);
            ++it->second.first;
        }
    }
    // A text seen in 5 walks becomes "walk 3 (seed 3, 1080x2340) and 4 more: ...". The texts are
    // still the map's keys here, so each is looked up before it is overwritten.
    for (std::string& f : failures) {
        const auto& [count, where] = seenFailures[f];
        f = where + (count > 1 ? " and " + std::to_string(count - 1) + " more" : "") + ": " + f;
    }
    if (static_cast<int>(results.size()) < o.explore) {
        // A worker that died took its walk with it, and the walks it had still to make.
        std::set<int> reported;
        for (const Reported& r : results) reported.insert(r.walk);
        std::string first;
        // Finds the lowest index without a result and names it with the same seed rule as the
        // worker, so that it can be walked again alone.
        for (int i = 0; i < o.explore && first.empty(); ++i)
            if (!reported.count(i)) first = walkName(o, i, firstSeed + static_cast<std::uint64_t>(i));
        failures.push_back(std::to_string(o.explore - static_cast<int>(results.size())) +
                           " walks did not report back (a worker process died), the first of them " + first);
    }
    // What the levels offer, read in this process once the workers are done.
    Offer offer;
    {
        // Collects this engine's error lines without passing them on: they belong to no walk.
        auto quiet = std::make_shared<ErrorLines>();
        HeadlessPlatform platform;
        Engine e(walkConfig(o, platform, firstSeed, dataDir, quiet));
        offer = whatTheLevelsOffer(e);
    }
    // Comes after the block above, whose engine was still using the folder.
    if (!dataDir.empty()) fs::remove_all(dataDir, ec);

    int options = 0, optionsReached = 0;
    std::vector<std::string> gaps;
    if (out) std::fprintf(out, "\nOptions reached, by level:\n");
    for (const auto& [level, texts] : offer.options) {
        std::vector<std::string> reached, missed;
        // An option counts as reached when the text of a choice_picked event equals its text in
        // the content. For a level no walk picked in, `picked[level]` is an empty set and all its
        // options are missed.
        for (const auto& t : texts) (picked[level].count(t) ? reached : missed).push_back(t);
        options += static_cast<int>(texts.size());
        optionsReached += static_cast<int>(reached.size());
        if (out) std::fprintf(out, "  level %d: %s\n", level, quoteList(reached).c_str());
        if (!missed.empty()) gaps.push_back("level " + std::to_string(level) + ": the options " + quoteList(missed));
    }
    std::vector<std::string> games(offer.miniGames.begin(), offer.miniGames.end()), gamesWon;
    for (const auto& g : games) {
        // Only a win counts as reached; a game that was started but never won is listed as a gap
        // with that remark.
        if (won.count(g))
            gamesWon.push_back(g);
        else
            gaps.push_back(std::string(started.count(g) ? "the mini-game (started, never won) " : "the mini-game ") +
                           g);
    }
    if (out) {
        std::fprintf(out, "Mini-games won: %s\n", quoteList(gamesWon).c_str());
        std::fprintf(out, "\n%d walks: %d of %d options and %zu of %zu mini-games reached, %zu failures.\n", o.explore,
                     optionsReached, options, gamesWon.size(), games.size(), failures.size());
        for (const auto& g : gaps) std::fprintf(out, "Not reached: %s\n", g.c_str());
        for (const auto& f : failures) std::fprintf(out, "Failure: %s\n", f.c_str());
    }
    // Failures outrank gaps: a run with both returns kRunFailed.
    if (!failures.empty()) return kRunFailed;
    return gaps.empty() ? kRunOk : kRunNotReached;
}
