#pragma once
// Levels played in the real gameplay scene: a probe that writes what the
// player sees into a trace (clips, bubbles, choice points, mini-games, the
// level-complete panel), taps on the real buttons, and mini-games won
// through a test double put in place of every mini-game template.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/minigames/IMiniGames.h"
#include "game/shared/EnumClass.h"
#include "tests/game/support/game_test.h"
#include "tests/game/support/minigame_double.h"

class LevelManager;

namespace leveltest {

// A bubble's whole line, also while the typewriter is still revealing it.
std::string lineText(engine::SceneObject& line);

using testsupport::MiniGameDouble;

// Notes, at the end of every frame, what changed on screen since the last
// one, as lines such as "6.00 clip Timelines/t/c2" (seconds of scaled time
// since the probe started).
class Probe : public engine::Component {
  public:
    std::vector<std::string>* trace = nullptr;
    double origin = 0;
    bool unscaled = false;  // stamp lines with unscaled time instead
    void lateUpdate() override;

  private:
    void note(const std::string& what);
    std::string clip_;
    double clipTime_ = 0;
    engine::Handle<engine::SceneObject> bubble_;
    engine::Handle<engine::SceneObject> choices_;
    engine::Handle<engine::SceneObject> miniGame_;
    bool complete_ = false;
    bool paused_ = false;
};

class LevelTest : public testsupport::GamePlayTest {
  protected:
    // Puts the test double in place of every mini-game template.
    void useMiniGameDoubles();

    LevelManager& levels();
    // Starts the probe and, in the update phase of the next frame, the level
    // at the stored index, as the game manager does; trace times count from
    // that frame, in scaled or unscaled time.
    void startLevel(bool unscaled = false);
    // Starts the probe alone, for a game that loads its levels itself.
    Probe& watch(bool unscaled = false);
    // The texts on the shown choice panel's buttons, in screen order; empty
    // when none is shown.
    std::vector<std::string> choicesShown() const;
    // Taps the button that shows `text`; fails the test when none does.
    void pick(const std::string& text);
    // The mini-game double that is running, or null.
    MiniGameDouble* miniGame() const;
    // Wins the running mini-game and lets the handler remove it.
    void winMiniGame();
    // Runs frames until the trace gains a line containing `part` (at most
    // `seconds` of unscaled time); false if it never came.
    bool runUntil(const std::string& part, double seconds = 300);
    // The trace lines that contain `part`.
    std::vector<std::string> traced(const std::string& part) const;

    // Seconds since the level started, in the probe's time.
    double sinceStart() const;

    std::vector<std::string> trace;

  private:
    engine::Handle<Probe> probe_;
};

}  // namespace leveltest
