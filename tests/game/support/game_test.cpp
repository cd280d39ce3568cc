/*
 * Builds the fixtures that game tests derive from and the helpers they share. The base constructor
 * runs first and puts recorders in place of audio, haptics and analytics, so they are ready before
 * a derived fixture creates game components or loads the gameplay scene. The helpers then either
 * read the recorded lines back or drive the UI through simulated input and stepped frames.
 */
#include "tests/game/support/game_test.h"
#include "tests/game/support/minigame_double.h"

#include <stdexcept>

#include "engine/audio/audio_system.h"
#include "engine/content/reflection.h"
#include "engine/content/resources.h"
#include "engine/content/scene_loader.h"
#include "engine/input/input_system.h"
#include "engine/services/services.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "game/audio/AudioManager.h"
#include "game/audio/SettingController.h"
#include "game/core/GameManager.h"
#include "game/services/GameAnalyticsController.h"
#include "game/shared/LevelData.h"
#include "game/ui/panels/DialoguePanel.h"

using namespace engine;

// Registered without its namespace, so content can name it plainly. The empty body exposes no
// fields, which leaves `won` and `message` to be set through init().
ENGINE_REFLECT_COMPONENT_AS(testsupport::MiniGameDouble, "MiniGameDouble") {}

namespace testsupport {

Asset<AudioClip> makeClip(const std::string& name, double seconds) {
    // The cast drops any part of a frame, and the clip holds one sample per frame.
    auto frames = static_cast<std::size_t>(seconds * AudioClip::kSampleRate);
    return {AudioClip::fromSamples(std::vector<float>(frames, 0.05f), 1, AudioClip::kSampleRate, name), name};
}

GameTestBase::GameTestBase() {
    GameAnalyticsController::ResetForTests();
    audioRecorder = &engine().system<AudioSystem>().useBackend<AudioRecorder>();
    auto recorders = Services::of(engine()).useRecorders();
    hapticsRecorder = &recorders.haptics;
    analyticsRecorder = &recorders.analytics;
}

GameTest::GameTest() {
    auto catalogue = std::make_shared<SoundData>();
    // Walking the reflected enum gives a newly added sound id its clip without a change here.
    const EnumType* ids = TypeRegistry::instance().enumeration(typeid(EAudio));
    for (const auto& [name, value] : ids->values) {
        catalogue->AudioDatas.push_back({static_cast<EAudio>(value), makeClip(name, 0.1)});
    }
    SceneObject& o = engine().createObject("AudioManager");
    settings = o.addComponent<SettingController>();
    audioManager = o.addComponent<AudioManager>();
    // The links that content would normally fill are set by hand, before any frame has run.
    audioManager->setting = settings;
    audioManager->m_AudioDataSO = Asset<SoundData>(catalogue, "Data/SoundData");
}

std::vector<std::string> GameTestBase::sounds() const {
    std::vector<std::string> out;
    // Keeps what lies between "start " (6 characters) and the first " at ": "start SFX_A one-shot
    // volume=1.00 at 2" becomes "SFX_A one-shot volume=1.00". Lines of other kinds are passed
    // over.
    for (const auto& line : audioRecorder->lines())
        if (line.rfind("start ", 0) == 0) out.push_back(line.substr(6, line.find(" at ") - 6));
    return out;
}

int GameTestBase::countRoots(const std::string& name) const {
    int n = 0;
    for (SceneObject* r : engine_->roots()) n += r->name() == name;
    return n;
}

GamePlayTest::GamePlayTest() {
    // A failed load marks the test as failed together with the logged errors, but does not throw,
    // so the test body still runs.
    if (!engine().scenes().loadSceneNow(engine().scenes().buildIndexOf("GamePlay"))) {
        ADD_FAILURE() << "the gameplay scene did not load";
        for (const auto& line : log().texts(LogLevel::Error)) ADD_FAILURE() << line;
    }
}

Vec2 GameTestBase::screenCenter(SceneObject& element) {
    // Lays the UI out now, because an element made or moved since the last frame would otherwise
    // have outdated corners.
    engine().system<UISystem>().layout();
    Vec3 corners[4];
    UIRect::of(element).worldCorners(corners);
    // Corners 0 and 2 are diagonal, so their midpoint is the centre: (100, 40) and (300, 80) give
    // (200, 60).
    return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
}

void GameTestBase::tap(SceneObject& element) {
    InputSimulator& sim = engine().system<InputSystem>().simulator();
    sim.tap(screenCenter(element));
    // Runs as many frames as the simulator has queued, so the whole tap has been played when this
    // returns.
    step(sim.framesQueued());
}

SceneObject& GameTestBase::openBubble(const std::string& line) {
    SceneObject& canvas = engine().createObject("BubbleCanvas");
    canvas.addComponent<Canvas>()->sortingOrder = 10;
    auto tpl = engine().resources().loadTemplate("Prefabs/UI/Dialoguepopup");
    // Throws instead of recording a failure, since the function returns a reference and would have
    // nothing to refer to.
    if (!tpl) throw std::runtime_error("the dialogue template did not load");
    SceneObject* popup = engine().resources().instantiate(*tpl, &canvas);
    DialogueData data;
    data.dialogueType = EnumClass::DialogueType::left_speechBubble;
    data.speakerName = "Mira";
    data.speakerDialogue = line;
    popup->getComponent<DialoguePanel>()->Init(data);
    return *popup->findChild("Container/left_speechBubble");
}

void GamePlayTest::withoutLevels() {
    // Has to be called before the first step: the constructor loads the scene but runs no frame,
    // so the manager can still be stopped in time.
    GameManager::Instance()->setEnabled(false);
}

SceneObject* GamePlayTest::find(const std::string& name) const {
    return engine_->findLiving(name);
}

}  // namespace testsupport
