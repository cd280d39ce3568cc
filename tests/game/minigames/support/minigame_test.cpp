/*
 * Builds the scene in the constructor, starts one mini-game in it and turns its parts into screen
 * points to tap. start has to run before part, because it fills the game handle that part
 * searches. Input is queued on the simulator and takes effect as frames are stepped. Sounds and
 * haptics are read back from a mark that forgetSoFar sets.
 */
#include "tests/game/minigames/support/minigame_test.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/fx/camera_shake.h"
#include "engine/input/input_system.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_input_dispatcher.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "game/minigames/MiniGameHandler.h"

using namespace engine;

namespace testsupport {

MiniGameTest::MiniGameTest() {
    SceneObject& cam = engine().createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition({0, 0, -10});
    Camera* camera = cam.addComponent<Camera>();
    camera->projection = Camera::Projection::Orthographic;
    camera->orthographicSize = 9.6f;
    cam.addComponent<CameraShake>();

    engine().createObject("EventSystem").addComponent<UIInputDispatcher>();

    SceneObject& canvas = engine().createObject("MiniGameCanvas");
    canvas.addComponent<Canvas>()->sortingOrder = 5;
    SceneObject& ui = engine().createObject("MiniGameUI", &canvas);
    UIRect& rect = UIRect::of(ui);
    // Anchors from corner to corner with no extra size stretch this rect over its whole parent, so
    // the games' UI is laid out against the full canvas.
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {0, 0};

    SceneObject& h = engine().createObject("MiniGames");
    handler = h.addComponent<MiniGameHandler>();
    handler->fileLocation = "Prefabs/MiniGames/";
    handler->uiParent = &ui;
    handler->gameobjectParent = &engine().createObject("MiniGameWorld");
    SceneObject& confetti = engine().createObject("Confetti");
    confetti.setActive(false);
    handler->particle = &confetti;
}

SceneObject& MiniGameTest::start(EnumClass::MiniGametype type, const std::string& message) {
    // The callback captures this fixture and only counts, so a test can tell a second win from the
    // first.
    handler->LoadMiniGame(
        type, [this] { ++wins; }, message);
    // The handler creates the game after a delay, so activeMiniGame is read only once this time
    // has run.
    advance(0.2);
    game = handler->activeMiniGame;
    // An exception rather than an ASSERT, since gtest's fatal assertions need a function returning
    // void and this one returns a reference.
    if (!game) throw std::runtime_error("the mini-game " + EnumClass::name(type) + " was not created");
    return *game;
}

SceneObject& MiniGameTest::part(std::string_view path) {
    // The handle turns empty when the game is destroyed, so asking for a part after that throws
    // instead of touching a dead object.
    SceneObject* o = game ? game->findChild(path) : nullptr;
    if (!o) throw std::runtime_error("the mini-game has no part '" + std::string(path) + "'");
    return *o;
}

bool MiniGameTest::gameAlive() const {
    return bool(game);
}

Vec2 MiniGameTest::onScreen(const SceneObject& worldObject) {
    Vec3 p = Camera::main()->worldToScreenPoint(worldObject.transform().position());
    return {p.x, p.y};
}

Vec2 MiniGameTest::uiCenter(SceneObject& element) {
    // Lay out first, otherwise an element created or moved since the last frame would still report
    // its old corners.
    engine().system<UISystem>().layout();
    Vec3 c[4];
    UIRect::of(element).worldCorners(c);
    // Corners 0 and 2 lie diagonally opposite, so their mean is the centre: (10, 20) and (30, 60)
    // give (20, 40).
    return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
}

InputSimulator& MiniGameTest::input() {
    return engine().system<InputSystem>().simulator();
}

void MiniGameTest::play() {
    // Steps exactly as many frames as the queue holds, so the whole gesture has been played when
    // this returns.
    step(input().framesQueued());
}

void MiniGameTest::tapAt(Vec2 screen) {
    input().tap(screen);
    play();
}

void MiniGameTest::forgetSoFar() {
    soundsBefore_ = sounds().size();
    hapticsBefore_ = haptics().size();
}

std::vector<std::string> MiniGameTest::soundsSince() const {
    auto all = sounds();
    // With a mark of 3 and five sounds, the last two are returned. The min keeps the start within
    // the list if it has become shorter than the mark, and the result is then empty.
    return {all.begin() + static_cast<std::ptrdiff_t>(std::min(soundsBefore_, all.size())), all.end()};
}

std::vector<HapticKind> MiniGameTest::hapticsSince() const {
    auto all = haptics();
    return {all.begin() + static_cast<std::ptrdiff_t>(std::min(hapticsBefore_, all.size())), all.end()};
}

}  // namespace testsupport
