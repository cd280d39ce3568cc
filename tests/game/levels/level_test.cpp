/*
 * Turns what a level does into lines of text and lets a test steer it. Once a frame Probe compares
 * the clip, bubble, choices, mini-game and end panel with what it saw last, and adds a timed line
 * to the trace when one changes. LevelTest sets up that probe, starts the level, answers choices,
 * wins mini-games and searches the trace. Call watch() or startLevel() before waiting on the
 * trace, and useMiniGameDoubles() before the level loads.
 */
#include "tests/game/levels/level_test.h"

#include <cstdio>
#include <utility>

#include "engine/content/reflection.h"
#include "engine/content/resources.h"
#include "engine/content/scene_loader.h"
#include "engine/timeline/timeline_player.h"
#include "engine/ui/button.h"
#include "engine/ui/text_mesh_label.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/minigames/MiniGameHandler.h"
#include "game/shared/ILevel.h"
#include "game/ui/panels/ChoicePanel.h"
#include "game/ui/panels/TypeEffect.h"

using namespace engine;

namespace leveltest {

namespace {

// Prefab names that useMiniGameDoubles() replaces; a mini-game not listed here opens as the real
// one.
const char* kMiniGames[] = {"MiniGame_Infinity", "MiniGame_hitTheGreen", "FindKey_MINIGAME", "MiniGame_tapToFill",
                            "CutTheSack_minigame"};

std::string labelText(SceneObject& o) {
    auto* t = o.getComponent<TextMeshLabel>();
    return t ? t->text() : "";
}

}  // namespace

// Takes the line from the type effect's characters when it has some, otherwise from the label. The
// UTF-16 units are written out as UTF-8 so that tests can compare plain strings.
std::string lineText(SceneObject& line) {
    auto* typing = line.getComponent<TypeEffect>();
    if (!typing || typing->charA.empty()) return labelText(line);
    std::string out;
    for (char16_t c : typing->charA) {  // the lines are in the basic plane
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            // Two bytes: 0xE9 becomes 0xC3 0xA9.
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            // Three bytes: 0x2019 becomes 0xE2 0x80 0x99.
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

namespace {

// "left_speechBubble Mira: Hello" for the bubble of this popup.
std::string bubbleOf(SceneObject& popup) {
    // The container holds one child for each kind of bubble; the first active one is taken as the
    // one shown.
    for (SceneObject* kind : popup.findChild("Container")->children()) {
        if (!kind->activeSelf()) continue;
        SceneObject* line = kind->findChild("Line");
        SceneObject* name = kind->findChild("NameTag/Name");
        return kind->name() + " " + (name ? labelText(*name) : "") + ": " + (line ? lineText(*line) : "");
    }
    return "(empty)";
}

}  // namespace

// With origin at 2.0 and the clock at 3.5, the line starts with "1.50 ". Searches look for a part
// of a line, so the time does not get in their way.
void Probe::note(const std::string& what) {
    char at[32];
    double now = unscaled ? engine().time().unscaledTime : engine().time().time;
    std::snprintf(at, sizeof at, "%.2f ", now - origin);
    trace->push_back(at + what);
}

// Does nothing until watch() has set the trace, which happens after the component is added.
void Probe::lateUpdate() {
    if (!trace) return;
    LevelManager& levels = *GameManager::Instance()->levelManager;
    ILevel* level = levels.currentLevel();
    TimelinePlayer* player = level ? level->getDirector() : nullptr;
    if (player) {
        std::string clip = player->playableAsset ? player->playableAsset.path() : "";
        double t = player->time();
        // The same clip played again shows only as time running backwards, say from 3.9 to 0.02.
        bool restarted = player->isPlaying() && t < clipTime_;
        if (!clip.empty() && (clip != clip_ || restarted)) note("clip " + clip);
        clip_ = clip;
        clipTime_ = t;
        bool paused = player->state() == PlayState::Paused;
        if (paused && !paused_) note("paused");
        paused_ = paused;
    }
    SceneObject* popup = engine().findLiving("Dialoguepopup");
    // Compared by object, so a new popup that directly replaces another gets its own line with no
    // "bubble closed" between.
    if (popup != bubble_.get()) note(popup ? "bubble " + bubbleOf(*popup) : "bubble closed");
    bubble_ = popup;

    SceneObject* panel = engine().findLiving("ChoicePanel");
    if (panel && panel != choices_.get()) {
        std::string shown;
        for (auto& b : panel->getComponent<ChoicePanel>()->choice_btns)
            if (b) shown += (shown.empty() ? "" : " | ") + labelText(*b->object().child(0));
        note("choices [" + shown + "]");
    }
    // Stored even when null, so the next panel counts as new; closing one writes no line.
    choices_ = panel;

    SceneObject* game = GameManager::Instance()->miniGameHandler->activeMiniGame.get();
    if (game && game != miniGame_.get()) {
        // Without "(Clone)" in the name, find() gives npos and substr() keeps the whole name.
        std::string name = game->name().substr(0, game->name().find("(Clone)"));
        auto* stand_in = game->getComponent<MiniGameDouble>();
        note("minigame " + name + (stand_in ? " \"" + stand_in->message + "\"" : ""));
    }
    miniGame_ = game;

    bool complete = engine().findLiving("LevelCompletePanel") != nullptr;
    // Noted only on the frame the panel appears, however long it stays up.
    if (complete && !complete_) note("level complete");
    complete_ = complete;
}

// Puts a prefab holding just the double at each mini-game's path, under the same name, so the game
// loads it by its usual route. GameManager must already exist, as levels() goes through it.
void LevelTest::useMiniGameDoubles() {
    for (const char* name : kMiniGames)
        engine().resources().addFile(
            std::string("Prefabs/MiniGames/") + name + ".json",
            std::string(R"({"name": ")") + name + R"(", "components": [{"type": "MiniGameDouble"}]})");
    // The level the scene's load made ready came with the real games: made
    // again, with the doubles, when it loads.
    for (const auto& level : levels().levelData.levels) engine().scenes().takePreparedTemplate(level.path());
}

LevelManager& LevelTest::levels() {
    return *GameManager::Instance()->levelManager;
}

namespace {
// Runs an action once, in the update phase of its first frame.
class Once : public Component {
  public:
    std::function<void()> action;
    void update() override {
        // Emptied before the call, so later frames find nothing to run.
        if (action) std::exchange(action, nullptr)();
    }
};
}  // namespace

// Each call adds another probe to the same trace. startLevel() calls this itself, so use one or
// the other.
Probe& LevelTest::watch(bool unscaled) {
    Probe* probe = engine().createObject("Probe").addComponent<Probe>();
    probe_ = probe;
    probe->trace = &trace;
    probe->unscaled = unscaled;
    probe->origin = unscaled ? engine().time().unscaledTime : engine().time().time;
    return *probe;
}

// Loads from inside a frame's update and resets origin there, so times count from the frame that
// loads the level, not from this call.
void LevelTest::startLevel(bool unscaled) {
    Probe* probe = &watch(unscaled);
    engine().createObject("Start").addComponent<Once>()->action = [this, probe] {
        probe->origin = probe->unscaled ? engine().time().unscaledTime : engine().time().time;
        levels().LoadCurrentLevel();
    };
    step();
}

// Uses the probe's own clock and origin, so it compares directly with the times in the trace; 0
// before watch().
double LevelTest::sinceStart() const {
    return probe_ ? (probe_->unscaled ? engine_->time().unscaledTime : engine_->time().time) - probe_->origin : 0;
}

// Labels in button order; empty when no panel is open.
std::vector<std::string> LevelTest::choicesShown() const {
    std::vector<std::string> out;
    if (SceneObject* panel = engine_->findLiving("ChoicePanel"))
        for (auto& b : panel->getComponent<ChoicePanel>()->choice_btns) out.push_back(labelText(*b->object().child(0)));
    return out;
}

// The label must match in full. A failure here leaves only this function, and the test itself
// carries on.
void LevelTest::pick(const std::string& text) {
    SceneObject* panel = engine().findLiving("ChoicePanel");
    ASSERT_NE(panel, nullptr) << "no choice point is shown for \"" << text << "\"";
    for (auto& b : panel->getComponent<ChoicePanel>()->choice_btns)
        if (labelText(*b->object().child(0)) == text) {
            tap(b->object());
            return;
        }
    FAIL() << "no option \"" << text << "\" on the choice panel";
}

// Null when no mini-game is open and also when the open one is real.
MiniGameDouble* LevelTest::miniGame() const {
    SceneObject* game = GameManager::Instance()->miniGameHandler->activeMiniGame.get();
    return game ? game->getComponent<MiniGameDouble>() : nullptr;
}

void LevelTest::winMiniGame() {
    MiniGameDouble* game = miniGame();
    ASSERT_NE(game, nullptr) << "no mini-game is running";
    ASSERT_TRUE(game->won);
    // Moved to a local first, so the callback outlives the game object should winning remove it.
    auto won = std::move(game->won);
    won();
}

// Only lines added after the call count; for earlier ones use traced(). The limit runs on unscaled
// time, so it still expires while game time is stopped.
bool LevelTest::runUntil(const std::string& part, double seconds) {
    std::size_t seen = trace.size();
    double until = engine().time().unscaledTime + seconds;
    while (engine().time().unscaledTime < until) {
        step();
        for (std::size_t i = seen; i < trace.size(); ++i)
            if (trace[i].find(part) != std::string::npos) return true;
        seen = trace.size();
    }
    return false;
}

std::vector<std::string> LevelTest::traced(const std::string& part) const {
    std::vector<std::string> out;
    for (const auto& line : trace)
        if (line.find(part) != std::string::npos) out.push_back(line);
    return out;
}

}  // namespace leveltest
