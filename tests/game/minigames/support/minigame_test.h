#pragma once
// The mini-games on their real templates, started through the mini-game
// handler: a fresh engine with the parts of the gameplay scene the games
// need (the main camera with its shake, the UI input dispatcher, the UI and
// world parents, the celebration), and helpers that touch the screen the way
// a player would.

#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_simulator.h"
#include "engine/math/math.h"
#include "game/shared/EnumClass.h"
#include "tests/game/support/game_test.h"

class MiniGameHandler;

namespace testsupport {

class MiniGameTest : public GameTest {
  protected:
    MiniGameTest();

    // Starts the game through the handler and runs the 0.2 s until it
    // exists; the caller's callback counts wins in `wins`.
    engine::SceneObject& start(EnumClass::MiniGametype type, const std::string& message = "Play!");
    // A part of the running game, by its path below the game's root.
    engine::SceneObject& part(std::string_view path);
    // Whether the running game still exists.
    bool gameAlive() const;

    // Where a world object or a UI element shows on the screen.
    engine::Vec2 onScreen(const engine::SceneObject& worldObject);
    engine::Vec2 uiCenter(engine::SceneObject& element);

    engine::InputSimulator& input();
    // Runs the frames of what was queued on the input.
    void play();
    void tapAt(engine::Vec2 screen);

    // The texts of the sounds, haptics and log lines from now on.
    void forgetSoFar();
    std::vector<std::string> soundsSince() const;
    std::vector<engine::HapticKind> hapticsSince() const;

    MiniGameHandler* handler = nullptr;
    engine::Handle<engine::SceneObject> game;
    int wins = 0;

  private:
    std::size_t soundsBefore_ = 0, hapticsBefore_ = 0;
};

}  // namespace testsupport
