#pragma once
// A fresh engine per test with the game's services recorded: sounds,
// haptics and analytics, and an audio manager with a small catalogue of
// generated clips (one per sound id, each a tenth of a second long unless
// set otherwise).

#include <string>
#include <vector>

#include "audio/AudioData.h"
#include "engine/audio/audio_recorder.h"
#include "engine/services/recorders.h"
#include "tests/support/engine_test.h"

class AudioManager;
class SettingController;

namespace testsupport {

class GameTest : public EngineTest {
protected:
    GameTest();

    // "SFX_TaskComplete one-shot volume=1.00" for every sound started so far.
    std::vector<std::string> sounds() const;
    std::vector<engine::HapticKind> haptics() const { return hapticsRecorder->kinds(); }
    std::vector<std::string> analytics() const { return analyticsRecorder->texts(); }
    // The scene objects at the root with this name.
    int countRoots(const std::string& name) const;

    engine::AudioRecorder* audioRecorder = nullptr;
    engine::HapticsRecorder* hapticsRecorder = nullptr;
    engine::AnalyticsRecorder* analyticsRecorder = nullptr;
    AudioManager* audioManager = nullptr;
    SettingController* settings = nullptr;
};

}  // namespace testsupport
