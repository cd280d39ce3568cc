#include "tests/game/support/game_test.h"

#include "audio/AudioManager.h"
#include "audio/SettingController.h"
#include "engine/audio/audio_system.h"
#include "engine/core/reflection.h"
#include "engine/services/services.h"
#include "services/GameAnalyticsController.h"

using namespace engine;

namespace testsupport {

GameTest::GameTest() {
    GameAnalyticsController::ResetForTests();
    audioRecorder = &engine().system<AudioSystem>().useBackend<AudioRecorder>();
    auto recorders = Services::of(engine()).useRecorders();
    hapticsRecorder = &recorders.haptics;
    analyticsRecorder = &recorders.analytics;

    auto catalogue = std::make_shared<SoundData>();
    const EnumType* ids = TypeRegistry::instance().enumeration(typeid(EAudio));
    for (const auto& [name, value] : ids->values) {
        std::vector<float> samples(AudioClip::kSampleRate / 10, 0.05f);
        catalogue->AudioDatas.push_back(
            {static_cast<EAudio>(value),
             {AudioClip::fromSamples(std::move(samples), 1, AudioClip::kSampleRate, name), "Sounds/" + name}});
    }
    SceneObject& o = engine().createObject("AudioManager");
    settings = o.addComponent<SettingController>();
    audioManager = o.addComponent<AudioManager>();
    audioManager->setting = settings;
    audioManager->m_AudioDataSO = Asset<SoundData>(catalogue, "Data/SoundData");
}

std::vector<std::string> GameTest::sounds() const {
    std::vector<std::string> out;
    for (const auto& line : audioRecorder->lines())
        if (line.rfind("start ", 0) == 0) out.push_back(line.substr(6, line.find(" at ") - 6));
    return out;
}

int GameTest::countRoots(const std::string& name) const {
    int n = 0;
    for (SceneObject* r : engine_->roots()) n += r->name() == name;
    return n;
}

}  // namespace testsupport
