/*
 * Plays the story over and over without a picture and compares what the walks reached with what
 * the content offers. runExplorer runs one walk after another, each with a new engine and the next
 * seed, merges their results and prints the report. A walk learns what happened from the game's
 * events, while its loop steps player, engine and checks in a fixed order. The list of what is on
 * offer is read from the level templates through the first walk's engine.
 */
#include "explorer.h"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "auto_player.h"
#include "bubble_face_check.h"
#include "engine/core/events.h"
#include "engine/core/resources.h"
#include "engine/core/template.h"
#include "engine/core/scene_loader.h"
#include "engine/core/reflection.h"
#include "engine/render/null_backend.h"
#include "engine/render/render_system.h"
#include "game_run.h"
#include "progress_watch.h"
#include "tools/content_check/story_checks.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Game time a level may take in a walk, mischief and mini-games included.
constexpr double kLevelLimitSeconds = 300;
// Stops a story whose levels all end in time but never lead back to the first.
constexpr int kLevelsAtMost = 64;

// No failures means the walk went well. `levels` counts completions, so a level finished twice
// counts twice.
struct WalkResult {
    std::map<int, std::set<std::string>> picked;  // options picked, by level
    std::set<std::string> miniGames;              // started
    std::set<std::string> won;
    std::vector<std::string> failures;
    int levels = 0;
};

// Keeps the error lines of a walk, each once.
class ErrorLines final : public LogSink {
public:
    // Lines keep the order in which they first came. The lock lets write and lines be called from
    // different threads.
    void write(LogLevel level, std::string_view text) override {
        if (level != LogLevel::Error) return;
        std::lock_guard lock(mutex_);
        std::string line(text);
        if (std::find(lines_.begin(), lines_.end(), line) == lines_.end()) lines_.push_back(std::move(line));
    }
    // Returns a copy, so the caller holds no reference into a list that may still grow.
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
    // Keyed by level number from 1. It has to agree with the number in the level_start event,
    // because runExplorer looks up the picks by it.
    std::map<int, std::vector<std::string>> options;
    std::set<std::string> miniGames;
};

// Finds the LevelManager's list of level paths in the gameplay scene, then gathers the story of
// each level in that order. If the scene does not load, the offer stays empty.
Offer whatTheLevelsOffer(Engine& e) {
    Offer offer;
    auto attempt = e.resources().tryLoad(typeid(Template), "Scenes/GamePlay");
    if (!attempt.asset) return offer;
    std::vector<std::string> levels;
    // A lambda cannot name itself, so it is handed in as `self`. It takes a node before its
    // children, which keeps the paths in tree order.
    auto visit = [&](const TemplateNode& node, auto& self) -> void {
        for (const auto& c : node.components)
            if (c.type && c.type->name == "LevelManager" && c.fields.contains("levelData"))
                for (const auto& l : c.fields["levelData"].value("levels", Json::array()))
                    if (l.is_string()) levels.push_back(l.get<std::string>());
        for (const auto& child : node.children) self(child, self);
    };
    // The cast pointer is only a temporary; attempt.asset keeps the template alive during the
    // loop.
    for (const auto& root : std::static_pointer_cast<const Template>(attempt.asset)->roots()) visit(root, visit);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        auto tpl = e.resources().tryLoad(typeid(Template), levels[i]);
        // A level that does not load keeps its number: if the second of three fails, the keys are
        // 1 and 3.
        if (!tpl.asset) continue;
        TemplateStory story = storyOf(*std::static_pointer_cast<const Template>(tpl.asset));
        // Makes the entry even for a level without options, so the report still lists it. Equal
        // texts are kept once, since picks are told apart by text alone.
        auto& list = offer.options[static_cast<int>(i) + 1];
        for (auto& o : story.options)
            if (std::find(list.begin(), list.end(), o) == list.end()) list.push_back(o);
        offer.miniGames.insert(story.miniGames.begin(), story.miniGames.end());
    }
    return offer;
}

// The error sink is shared: the engine gets one owner, and walk keeps the other to read the lines
// afterwards.
EngineConfig walkConfig(const Options& o, std::uint64_t seed, const std::string& dataDir,
                        std::shared_ptr<LogSink> errors) {
    EngineConfig c;
    c.clock = std::make_unique<FixedClock>(1.0 / 60.0);
    c.randomSeed = seed;
    c.contentDir = o.contentDir;
    c.dataDir = dataDir;
    c.preferences = std::make_unique<MemoryPreferenceBackend>();  // every walk starts at level 1
    c.logToTerminal = false;
    c.extraLogSink = std::move(errors);
    return c;
}

WalkResult walk(const Options& o, std::uint64_t seed, const std::string& dataDir, Offer* offer) {
    WalkResult result;
    auto errors = std::make_shared<ErrorLines>();
    Engine e(walkConfig(o, seed, dataDir, errors));
    // Reading templates takes an engine, so the first walk does it. While the offer is still
    // empty, the next walk tries again.
    if (offer && offer->options.empty()) *offer = whatTheLevelsOffer(e);
    e.system<RenderSystem>().setBackend(std::make_unique<NullRenderBackend>(o.width, o.height));
    int level = 0;
    // `level` is the level last started, and picks are booked under it; it is 0 until the first
    // level_start. The listener refers to locals of this function, so it must be removed before
    // they go.
    auto id = e.system<EventHub>().addListener([&](const GameEvent& ev) {
        if (ev.kind == "level_start") level = ev.fields.value("level", 0);
        else if (ev.kind == "level_complete") ++result.levels;
        else if (ev.kind == "choice_picked") result.picked[level].insert(ev.fields.value("text", ""));
        else if (ev.kind == "minigame_start") result.miniGames.insert(ev.fields.value("type", ""));
        else if (ev.kind == "minigame_won") result.won.insert(ev.fields.value("type", ""));
    });
    ProgressWatch progress(e, kLevelLimitSeconds);
    // An empty build list is tested first, so scene 0 is only asked for when there is one.
    if (e.scenes().buildList().empty() || !e.scenes().loadSceneNow(0)) {
        result.failures.push_back("the first scene of the build list could not be loaded");
    } else {
        AutoPlayer::Style style;
        style.glanceSeconds = 0.3;
        style.readingSecondsPerChar = 0;
        style.mischief = 5;
        // The xor gives the player a seed that always differs from the engine's, yet the walk's
        // seed alone still fixes both.
        AutoPlayer player(e, seed ^ 0x9e3779b97f4a7c15ull, style);
        BubbleFaceCheck faces(e);
        while (!progress.wrapped()) {
            // The order matters: the player's input must be there before the step, and the face
            // check looks at what the step has put on the screen.
            player.beforeFrame();
            e.step();
            faces.afterFrame();
            if (auto why = progress.overdue()) {
                result.failures.push_back(*why);
                break;
            }
            if (progress.levelsCompleted() > kLevelsAtMost) {
                result.failures.push_back("the story did not come back to level 1 after " + std::to_string(kLevelsAtMost) +
                                          " levels");
                break;
            }
        }
        // Gathered after a walk that was cut short, too.
        for (const auto& p : faces.problems()) result.failures.push_back(p);
    }
    // `level` is destroyed before the engine, so an event sent during the engine's shutdown would
    // otherwise reach a dead variable.
    e.system<EventHub>().removeListener(id);
    // Read while the engine still exists; errors logged during its shutdown are not counted.
    for (const std::string& line : errors->lines()) result.failures.push_back("error in the log: " + line);
    return result;
}

// The items a and b become "a", "b" with the quotes; an empty list gives an empty text.
std::string quoteList(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& i : items) out += (out.empty() ? "\"" : ", \"") + i + "\"";
    return out;
}

}  // namespace

int runExplorer(const Options& o, std::FILE* out) {
    std::error_code ec;
    // An empty contentDir stands for the built-in default and is not checked here.
    if (!o.contentDir.empty() && !fs::is_directory(o.contentDir, ec)) {
        std::fprintf(stderr, "portlumen: there is no content folder at '%s' (--content)\n", o.contentDir.c_str());
        return kRunBadArguments;
    }
    // The walks' analytics files and logs go to a folder of their own.
    std::string pattern = (fs::temp_directory_path() / "portlumen-explore-XXXXXX").string();
    // mkdtemp writes the final name into `pattern` itself. If it fails, dataDir stays empty and
    // the removal at the end is skipped.
    std::string dataDir = ::mkdtemp(pattern.data()) ? pattern : std::string();
    const std::uint64_t first = o.seed ? *o.seed : 1;

    Offer offer;
    std::map<int, std::set<std::string>> picked;
    std::set<std::string> started, won;
    std::vector<std::string> failures;
    for (int i = 0; i < o.explore; ++i) {
        // Without --seed the eighth walk has i = 7 and seed 1 + 7 = 8, so --explore 1 --seed 8
        // repeats it alone.
        std::uint64_t seed = first + static_cast<std::uint64_t>(i);
        WalkResult r = walk(o, seed, dataDir, &offer);
        for (auto& [level, texts] : r.picked) picked[level].insert(texts.begin(), texts.end());
        started.insert(r.miniGames.begin(), r.miniGames.end());
        won.insert(r.won.begin(), r.won.end());
        for (const auto& f : r.failures)
            failures.push_back("walk " + std::to_string(i + 1) + " (seed " + std::to_string(seed) + "): " + f);
        // Speaks on a failure, on every tenth walk and on the last: 25 good walks print at 10, 20
        // and 25.
        if (out && (!r.failures.empty() || (i + 1) % 10 == 0 || i + 1 == o.explore))
            std::fprintf(out, "walk %d of %d: %d levels%s\n", i + 1, o.explore, r.levels,
                         r.failures.empty() ? "" : ", failed");
    }
    // With the error code given, a folder that cannot be removed does not throw, and the result is
    // ignored.
    if (!dataDir.empty()) fs::remove_all(dataDir, ec);

    int options = 0, optionsReached = 0;
    std::vector<std::string> gaps;
    if (out) std::fprintf(out, "\nOptions reached, by level:\n");
    for (const auto& [level, texts] : offer.options) {
        std::vector<std::string> reached, missed;
        // For a level no walk picked in, picked[level] makes an empty set, so all its options
        // count as missed.
        for (const auto& t : texts) (picked[level].count(t) ? reached : missed).push_back(t);
        options += static_cast<int>(texts.size());
        optionsReached += static_cast<int>(reached.size());
        if (out) std::fprintf(out, "  level %d: %s\n", level, quoteList(reached).c_str());
        if (!missed.empty()) gaps.push_back("level " + std::to_string(level) + ": the options " + quoteList(missed));
    }
    std::vector<std::string> games(offer.miniGames.begin(), offer.miniGames.end()), gamesWon;
    for (const auto& g : games) {
        // Only a win counts as reached; a mini-game merely started changes the wording of the gap.
        if (won.count(g)) gamesWon.push_back(g);
        else gaps.push_back(std::string(started.count(g) ? "the mini-game (started, never won) " : "the mini-game ") + g);
    }
    if (out) {
        std::fprintf(out, "Mini-games won: %s\n", quoteList(gamesWon).c_str());
        std::fprintf(out, "\n%d walks: %d of %d options and %zu of %zu mini-games reached, %zu failures.\n", o.explore,
                     optionsReached, options, gamesWon.size(), games.size(), failures.size());
        for (const auto& g : gaps) std::fprintf(out, "Not reached: %s\n", g.c_str());
        for (const auto& f : failures) std::fprintf(out, "Failure: %s\n", f.c_str());
    }
    // A failure outranks a gap in the exit code.
    if (!failures.empty()) return kRunFailed;
    return gaps.empty() ? kRunOk : kRunNotReached;
}
