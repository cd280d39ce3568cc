/*
 * Checks how sound requests become recorded playback and haptic feedback, depending on the sound,
 * music and haptic switches. The fixture puts recorders in place of the audio backend and the
 * haptics service, then wires a manager to a settings controller and a small catalogue of clips. A
 * table of cases sets the switches, makes one call and compares both recordings. The remaining
 * tests cover the lifetime of player objects, the relay of switch changes to callbacks, which
 * manager counts as the instance, and the loading of switches from preferences.
 */
#include <gmock/gmock.h>

#include "engine/audio/audio_recorder.h"
#include "engine/audio/audio_system.h"
#include "engine/services/recorders.h"
#include "engine/services/services.h"
#include "engine/storage/preferences.h"
#include "game/audio/AudioManager.h"
#include "game/audio/AudioPlayer.h"
#include "game/audio/SettingController.h"
#include "tests/game/support/game_test.h"

using namespace engine;
using testing::ElementsAre;

namespace {

using testsupport::makeClip;

// Gives each test a manager that is ready to play but has not been stepped yet, so a test can
// still change settings before the first frame.
class AudioManagerTest : public testsupport::EngineTest {
  protected:
    AudioManagerTest() {
        audio = &engine().system<AudioSystem>().useBackend<AudioRecorder>();
        haptics = &Services::of(engine()).use<HapticsRecorder>();
        auto catalogue = std::make_shared<SoundData>();
        // The entries include special cases: SFX_TaskComplete appears twice to show which one is
        // used, and SFX_LevelFailed has an empty clip. An id left out altogether, such as
        // SFX_correctAnswer, is the third way a lookup can go.
        catalogue->AudioDatas = {{EAudio::SFX_ButtonClick, makeClip("click", 0.2)},
                                 {EAudio::SFX_TaskComplete, makeClip("task", 1.5)},
                                 {EAudio::SFX_TaskComplete, makeClip("task-second", 1.0)},
                                 {EAudio::BackgroundMusic_default, makeClip("music", 2.0)},
                                 {EAudio::SFX_LevelFailed, {}}};
        SceneObject& o = engine().createObject("Audio");
        settings = o.addComponent<SettingController>();
        manager = o.addComponent<AudioManager>();
        manager->setting = settings;
        manager->m_AudioDataSO = Asset<SoundData>(catalogue, "Data/Sounds");
    }
    // Returns the start lines in recorded order, each cut before " at " so that expectations need
    // not depend on what follows it. A clip name containing " at " would be cut short too.
    std::vector<std::string> started() const {
        std::vector<std::string> out;
        for (const auto& line : audio->lines())
            if (line.rfind("start ", 0) == 0) out.push_back(line.substr(0, line.find(" at ")));
        return out;
    }
    // Counts players by object name among the scene roots; one placed under a parent would be
    // missed.
    int players() const {
        int n = 0;
        for (SceneObject* r : engine_->roots()) n += r->name() == "AudioPlayer";
        return n;
    }

    // Plain pointers that the fixture does not delete. The settings and the manager share one
    // object, so destroying it leaves both pointers unusable.
    AudioRecorder* audio = nullptr;
    HapticsRecorder* haptics = nullptr;
    SettingController* settings = nullptr;
    AudioManager* manager = nullptr;
};

// One row of the switch table: the three switch values, the call to make, and the exact start
// lines and haptics expected from it. For the switches 0 means on and 1 means off; an empty list
// means nothing may be recorded.
struct SwitchCase {
    const char* what;
    int sfx, music, haptic;
    std::function<void(AudioManager&)> call;
    std::vector<std::string> sounds;
    std::vector<HapticKind> feedback;
};

// GoogleTest finds this overload by argument type and prints the row's name in its messages
// instead of raw bytes.
void PrintTo(const SwitchCase& c, std::ostream* os) {
    *os << c.what;
}

class AudioSwitchTest : public AudioManagerTest, public testing::WithParamInterface<SwitchCase> {};

TEST_P(AudioSwitchTest, FollowsTheSwitches) {
    const SwitchCase& c = GetParam();
    settings->sfxStatus = c.sfx;
    settings->musicStatus = c.music;
    settings->hapticStatus = c.haptic;
    // The call comes before the step because a controller takes in its stored or default statuses
    // during a step, as the last test shows, and that could replace the values set above.
    c.call(*manager);
    step();
    EXPECT_EQ(started(), c.sounds);
    EXPECT_EQ(haptics->kinds(), c.feedback);
}

using AT = AudioManager::AudioType;
// The rows also pin down the volumes: PlaySFX with a haptic plays at 1.00, without one at 0.80.
// Play with a bool of true starts a loop, and without the bool a one-shot.
INSTANTIATE_TEST_SUITE_P(
    Switches, AudioSwitchTest,
    testing::Values(SwitchCase{"sound off still gives the haptic",
                               1,
                               0,
                               0,
                               [](AudioManager& m) { m.PlaySFX(EAudio::SFX_TaskComplete, HapticKind::Success); },
                               {},
                               {HapticKind::Success}},
                    SwitchCase{"haptic off: the click alone, at 0.8",
                               0,
                               0,
                               1,
                               [](AudioManager& m) { m.OnButton_Play(); },
                               {"start click one-shot volume=0.80"},
                               {}},
                    SwitchCase{"button: click and selection",
                               0,
                               0,
                               0,
                               [](AudioManager& m) { m.OnButton_Play(); },
                               {"start click one-shot volume=0.80"},
                               {HapticKind::Selection}},
                    SwitchCase{"type None ignores both switches",
                               1,
                               1,
                               1,
                               [](AudioManager& m) { m.Play(EAudio::SFX_ButtonClick, 1.0f, AT::None); },
                               {"start click one-shot volume=1.00"},
                               {}},
                    SwitchCase{"music off: own-clip music still plays",
                               0,
                               1,
                               0,
                               [](AudioManager& m) { m.Play(EAudio::BackgroundMusic_default, 0.5f, true, AT::Music); },
                               {"start music loop volume=0.50"},
                               {}},
                    SwitchCase{"music off: one-shot music does not",
                               0,
                               1,
                               0,
                               [](AudioManager& m) {
                                   // Checked inside the lambda because the row's call returns
                                   // nothing, so the null result would otherwise be lost.
                                   EXPECT_EQ(m.Play(EAudio::BackgroundMusic_default, 0.5f, AT::Music), nullptr);
                               },
                               {},
                               {}},
                    SwitchCase{"a switch of 2 does not silence",
                               2,
                               2,
                               2,
                               [](AudioManager& m) { m.PlaySFX(EAudio::SFX_TaskComplete, HapticKind::Warning); },
                               {"start task one-shot volume=1.00"},
                               {HapticKind::Warning}},
                    SwitchCase{"the first entry of an id wins",
                               0,
                               0,
                               0,
                               [](AudioManager& m) { m.PlaySFX(EAudio::SFX_TaskComplete); },
                               {"start task one-shot volume=0.80"},
                               {}}),
    [](const auto& p) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "haptic off:
        // the click alone, at 0.8" becomes "haptic_off__the_click_alone__at_0_8". Two rows must
        // not end up with the same name.
        std::string n = p.param.what;
        // The cast below matters because isalnum is undefined for negative char values.
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

// Both overloads must return null and leave no empty player object behind, whether the id is
// unknown or merely has no clip.
TEST_F(AudioManagerTest, IdsWithoutAClipMakeNoPlayer) {
    EXPECT_EQ(manager->Play(EAudio::SFX_correctAnswer, 1, AT::Sound), nullptr);  // not in the catalogue
    EXPECT_EQ(manager->Play(EAudio::SFX_LevelFailed, 1, AT::Sound), nullptr);    // no clip
    EXPECT_EQ(manager->Play(EAudio::SFX_LevelFailed, 1, false, AT::Sound), nullptr);
    EXPECT_EQ(players(), 0);
}

// At 60 frames a second the 1.5 s clip ends at frame 90, when the callback runs once. The player
// stays for another 90 frames: after 89 of them it is still there, and the single step to frame
// 180 removes it.
TEST_F(AudioManagerTest, AOneShotPlayerCallsBackAfterItsClipAndGoesOneClipLengthLater) {
    std::vector<std::uint64_t> calledAt;
    AudioPlayerData data;
    data.audioClip = makeClip("task", 1.5);
    AudioPlayer::Play(data, [&] { calledAt.push_back(frame()); });
    advance(1.5);
    EXPECT_THAT(calledAt, ElementsAre(90u));
    EXPECT_EQ(players(), 1);
    advance(1.5 - 1.0 / 60);
    EXPECT_EQ(players(), 1);
    step();
    EXPECT_EQ(players(), 0);  // three seconds after it started
}

TEST_F(AudioManagerTest, ALoopingPlayerStaysUntilItsOwnerDestroysIt) {
    SoundSource* s = manager->Play(EAudio::BackgroundMusic_default, 0.5f, true, AT::Music);
    ASSERT_NE(s, nullptr);
    // Ten seconds is five rounds of the 2 s clip, and well past the 4 s after which a one-shot of
    // that length would be gone.
    advance(10);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(players(), 1);
}

// Only 0 calls the enable callback; 1 and 5 both call disable. This is stricter than playback,
// where a switch of 2 does not silence. The first call shows that unset callbacks are tolerated.
TEST_F(AudioManagerTest, TheSoundSwitchIsRelayedToTheCallbackPair) {
    manager->SFX_valueChange(1);  // nothing listens: nothing happens
    std::vector<std::string> calls;
    manager->sfxAction_enable = [&] { calls.push_back("enable"); };
    manager->sfxAction_disable = [&] { calls.push_back("disable"); };
    manager->SFX_valueChange(1);
    manager->SFX_valueChange(0);
    manager->SFX_valueChange(5);
    EXPECT_THAT(calls, ElementsAre("disable", "enable", "disable"));
}

// A manager becomes the instance when it is added and the place is empty, with no step needed. The
// second one found it taken and does not move up when the first is destroyed, so the place stays
// empty until the third is added.
TEST_F(AudioManagerTest, TheFirstLiveManagerIsTheInstance) {
    EXPECT_EQ(AudioManager::Instance(), manager);
    auto* second = engine().createObject("Audio2").addComponent<AudioManager>();
    EXPECT_EQ(AudioManager::Instance(), manager);
    engine().destroy(manager->object());
    step();
    EXPECT_EQ(AudioManager::Instance(), nullptr);
    auto* third = engine().createObject("Audio3").addComponent<AudioManager>();
    EXPECT_EQ(AudioManager::Instance(), third);
    (void)second;
}

// Loading happens in the step, which is why defaultStatus can still be set after the component is
// added. The stored Music value of 1 wins over the default of 2; SFX and Haptic have no stored
// value, so they take 2 and it is written to the store. The test relies on those two keys being
// absent at the start.
TEST_F(AudioManagerTest, SwitchesLoadFromTheStoreOrTheDefaultAndWriteBack) {
    settings->setEnabled(false);  // the fixture's controller stays out of it
    Prefs::setInt("Music", 1);
    SceneObject& o = engine().createObject("Settings");
    auto* s = o.addComponent<SettingController>();
    s->defaultStatus = 2;
    step();
    EXPECT_EQ(s->musicStatus, 1);
    EXPECT_EQ(s->sfxStatus, 2);
    EXPECT_EQ(Prefs::getInt("SFX"), 2);
    EXPECT_EQ(Prefs::getInt("Haptic"), 2);
}

}  // namespace
