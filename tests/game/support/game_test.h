#pragma once
// A fresh engine per test with the game's services recorded: sounds,
// haptics and analytics, and an audio manager with a small catalogue of
// generated clips (one per sound id, each a tenth of a second long unless
// set otherwise).

#include <string>

#include <vector>
#include "engine/math/math.h"

#include "engine/audio/audio_recorder.h"
#include "engine/services/recorders.h"
#include "game/shared/AudioData.h"
#include "tests/support/engine_test.h"

class AudioManager;
class SettingController;

namespace testsupport {

// A clip of constant samples, `seconds` long, named `name`.
engine::Asset<engine::AudioClip> makeClip(const std::string& name, double seconds);

// Sounds, haptics and analytics recorded.
class GameTestBase : public EngineTest {
  protected:
    GameTestBase();

    // "SFX_TaskComplete one-shot volume=1.00" for every sound started so far.
    std::vector<std::string> sounds() const;
    std::vector<engine::HapticKind> haptics() const { return hapticsRecorder->kinds(); }
    std::vector<std::string> analytics() const { return analyticsRecorder->texts(); }
    // The scene objects at the root with this name.
    int countRoots(const std::string& name) const;
    // The centre of a UI element on the screen, in pixels (y up).
    engine::Vec2 screenCenter(engine::SceneObject& element);
    // Taps the centre of a UI element and runs the frames of the tap.
    void tap(engine::SceneObject& element);
    // The dialogue template (Prefabs/UI/Dialoguepopup) made on an overlay
    // canvas of its own, showing `line` in its left speech bubble, which it
    // returns; its typewriter starts on the next frame.
    engine::SceneObject& openBubble(const std::string& line);

    engine::AudioRecorder* audioRecorder = nullptr;
    engine::HapticsRecorder* hapticsRecorder = nullptr;
    engine::AnalyticsRecorder* analyticsRecorder = nullptr;
};

// And an audio manager with a generated catalogue: one clip per sound id,
// named after the id, a tenth of a second long.
class GameTest : public GameTestBase {
  protected:
    GameTest();
    AudioManager* audioManager = nullptr;
    SettingController* settings = nullptr;
};

// The real gameplay scene from content/, loaded before the first frame.
class GamePlayTest : public GameTestBase {
  protected:
    GamePlayTest();
    // The living object of that name, or null.
    engine::SceneObject* find(const std::string& name) const;
    // Keeps the game manager from loading a level, for tests of panels alone.
    void withoutLevels();
};

}  // namespace testsupport
