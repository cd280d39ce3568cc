/*
 * Checks the background music, the looping effects and the two haptic front ends against
 * recorders. The music fixture puts an AudioManager, its SettingController and a catalogue of two
 * in-memory clips on one object; a test then adds a component, calls step() to run its first frame
 * and looks at the sound source. The switches are integers with 0 for on and 1 for off, except the
 * haptic front end's own key, where switching off leaves 0.
 */
#include <gmock/gmock.h>

#include "engine/audio/audio_recorder.h"
#include "engine/audio/audio_system.h"
#include "engine/services/recorders.h"
#include "engine/services/services.h"
#include "engine/storage/preferences.h"
#include "game/audio/AudioManager.h"
#include "game/audio/BackGroundMusic.h"
#include "game/audio/HapticTouchManager.h"
#include "game/audio/LoopSFXController.h"
#include "game/audio/SettingController.h"
#include "tests/game/support/game_test.h"

using namespace engine;
using testing::ElementsAre;

namespace {

using testsupport::makeClip;

class MusicTest : public testsupport::EngineTest {
  protected:
    // Runs no frame itself, so a test can still set preferences or fields that a component reads
    // on its first one.
    MusicTest() {
        audio = &engine().system<AudioSystem>().useBackend<AudioRecorder>();
        auto catalogue = std::make_shared<SoundData>();
        catalogue->AudioDatas = {{EAudio::BackgroundMusic_default, makeClip("tune", 30)},
                                 {EAudio::audio_lvl2_02, makeClip("other tune", 30)}};
        SceneObject& o = engine().createObject("Audio");
        manager = o.addComponent<AudioManager>();
        manager->setting = o.addComponent<SettingController>();
        manager->m_AudioDataSO = Asset<SoundData>(catalogue, "Data/Sounds");
    }
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (const auto& l : audio->lines()) out.push_back(l.substr(0, l.find(" at ")));
        return out;
    }
    BackGroundMusic& addMusic() { return *engine().createObject("Music").addComponent<BackGroundMusic>(); }
    // Counts root objects by exact name, so a player parented under another object would not be
    // found.
    int players() const {
        int n = 0;
        for (SceneObject* r : engine_->roots()) n += r->name() == "AudioPlayer";
        return n;
    }
    AudioRecorder* audio = nullptr;
    AudioManager* manager = nullptr;
};

TEST_F(MusicTest, StartsOnTheFirstFrameAtItsVolumeWhenMusicIsOn) {
    BackGroundMusic& m = addMusic();
    step();
    ASSERT_TRUE(m.backgroundMusic);
    EXPECT_TRUE(m.backgroundMusic->isPlaying());
    EXPECT_EQ(m.backgroundMusic->volume, 0.5f);
}

TEST_F(MusicTest, MusicOffAtStartStopsTheTrackInTheSameFrameAndOnAgainRestartsIt) {
    // 1 means off. It is stored before step() because the component reads the switch on its first
    // frame; the source is still created, only not playing.
    Prefs::setInt("Music", 1);
    BackGroundMusic& m = addMusic();
    step();
    ASSERT_TRUE(m.backgroundMusic);
    EXPECT_FALSE(m.backgroundMusic->isPlaying());
    Prefs::setInt("Music", 0);
    m._volume = 0.3f;
    m.Start_StopBgMusic();
    step();
    EXPECT_TRUE(m.backgroundMusic->isPlaying());
    EXPECT_EQ(m.backgroundMusic->volume, 0.3f);
}

TEST_F(MusicTest, ChangingTheTrackReplacesItsPlayerAndPlaysAtTheComponentsVolume) {
    BackGroundMusic& m = addMusic();
    step();
    // The 0.9 passed here does not reach the source, which plays at the component's own 0.5. The
    // players are counted after a full frame, when one is left.
    m.ChangeBGMusic(EAudio::audio_lvl2_02, 0.9f);
    step();
    EXPECT_EQ(players(), 1);
    EXPECT_EQ(m.backgroundMusic->volume, 0.5f);
    EXPECT_EQ(m.backgroundMusic->clip->name(), "other tune");
}

TEST_F(MusicTest, ForceStopIgnoresTheSwitchAndStopDoesNot) {
    // The switch is flipped around each call: off for the first frame, on for StartBgMusic, then
    // off again, where StopBgMusic leaves the track playing and ForceStopBGMusic ends it.
    Prefs::setInt("Music", 1);
    BackGroundMusic& m = addMusic();
    step();
    Prefs::setInt("Music", 0);
    m.StartBgMusic();
    Prefs::setInt("Music", 1);
    m.StopBgMusic();  // music "off": nothing
    EXPECT_TRUE(m.backgroundMusic->isPlaying());
    m.ForceStopBGMusic();
    EXPECT_FALSE(m.backgroundMusic->isPlaying());
}

class LoopEffectTest : public MusicTest {
  protected:
    LoopSFXController& addEffect(const char* name, bool loop) {
        SceneObject& o = engine().createObject(name);
        // With the source's own playOnAwake off, what the tests hear is started by the controller.
        // No step runs here, so a caller can still set the controller's fields before its first
        // frame.
        o.addComponent<SoundSource>()->playOnAwake = false;
        auto* c = o.addComponent<LoopSFXController>();
        c->clip = makeClip(name, 5);
        c->loop = loop;
        return *c;
    }
};

TEST_F(LoopEffectTest, APlayingLoopFollowsTheSoundSwitchThroughTheManager) {
    LoopSFXController& rain = addEffect("rain", true);
    step();
    rain.Play_sound();
    manager->SFX_valueChange(1);
    EXPECT_FALSE(rain.audioSource->enabled());
    EXPECT_FALSE(rain.audioSource->isPlaying());
    manager->SFX_valueChange(0);
    EXPECT_TRUE(rain.audioSource->isPlaying());
}

TEST_F(LoopEffectTest, OnlyTheControllerThatStartedLastFollowsTheSwitch) {
    LoopSFXController& first = addEffect("waves", true);
    step();
    // Added a frame later and also played later, so it is last by either order; the first one
    // keeps playing although sounds are off.
    LoopSFXController& second = addEffect("wind", true);
    step();
    first.Play_sound();
    second.Play_sound();
    manager->SFX_valueChange(1);
    EXPECT_TRUE(first.audioSource->isPlaying());
    EXPECT_FALSE(second.audioSource->isPlaying());
}

TEST_F(LoopEffectTest, ANonLoopingEffectIsNotRememberedWhileSoundsAreOff) {
    LoopSFXController& bell = addEffect("bell", false);
    step();
    manager->SFX_valueChange(1);
    // Asked for while sounds are off, a one-off effect is dropped, so turning them on later does
    // not play it late.
    bell.Play_sound();
    manager->SFX_valueChange(0);
    EXPECT_FALSE(bell.audioSource->isPlaying());
}

TEST_F(LoopEffectTest, PlayOnAwakeStartsOnTheFirstFrameOrWhenSoundsComeOn) {
    LoopSFXController& waves = addEffect("waves", true);
    waves.playOnAwake = true;
    step();
    EXPECT_TRUE(waves.audioSource->isPlaying());
    waves.Stop_sound();
    manager->SFX_valueChange(1);
    manager->SFX_valueChange(0);
    EXPECT_FALSE(waves.audioSource->isPlaying());  // stopped stays stopped

    manager->setting->sfxStatus = 1;  // sounds already off when the next one starts
    LoopSFXController& gulls = addEffect("gulls", true);
    gulls.playOnAwake = true;
    step();
    EXPECT_FALSE(gulls.audioSource->isPlaying());
    // The field was set by hand above, so it is put back by hand before the manager is told of the
    // change.
    manager->setting->sfxStatus = 0;
    manager->SFX_valueChange(0);
    EXPECT_TRUE(gulls.audioSource->isPlaying());
}

class HapticFrontEndTest : public testsupport::EngineTest {
  protected:
    // Base classes are constructed before members, so the engine already exists when this
    // initializer runs.
    HapticsRecorder& haptics = Services::of(engine()).use<HapticsRecorder>();
};

TEST_F(HapticFrontEndTest, FollowsItsOwnSwitchWhichIsOnUntilSetOff) {
    EXPECT_TRUE(HapticTouchManager::isHpaticEnable());
    HapticTouchManager::SuccessHapticTouch();
    HapticTouchManager::MediumHapticTouch();
    EXPECT_THAT(haptics.kinds(), ElementsAre(HapticKind::Success, HapticKind::MediumImpact));
    EXPECT_EQ(log().count("Medium Haptic"), 1);
    HapticTouchManager::isHpaticEnable(false);
    HapticTouchManager::MediumHapticTouch();
    HapticTouchManager::LightHapticTouch();
    EXPECT_EQ(haptics.kinds().size(), 2u);
    EXPECT_EQ(log().count("Medium Haptic"), 1);
    // Off is not only the 0 that isHpaticEnable(false) leaves: a stored 2 counts as off too.
    Prefs::setInt("IsHapticOn", 2);
    EXPECT_FALSE(HapticTouchManager::isHpaticEnable());
}

TEST_F(MusicTest, TheTwoHapticSwitchesAreIndependent) {
    auto& haptics = Services::of(engine()).use<HapticsRecorder>();
    // With hapticStatus 1 the front end's LightImpact gets through and the manager's Success does
    // not; with the front end off it is the reverse. The recorder therefore holds one of each, in
    // that order.
    manager->setting->hapticStatus = 1;  // the settings panel's switch off
    HapticTouchManager::LightHapticTouch();
    manager->PlayHaptic(HapticKind::Success);
    manager->setting->hapticStatus = 0;
    HapticTouchManager::isHpaticEnable(false);  // the front end's own switch off
    HapticTouchManager::LightHapticTouch();
    manager->PlayHaptic(HapticKind::Success);
    EXPECT_THAT(haptics.kinds(), ElementsAre(HapticKind::LightImpact, HapticKind::Success));
    EXPECT_FALSE(Prefs::hasKey("Haptic"));
    EXPECT_EQ(Prefs::getInt("IsHapticOn"), 0);
}

}  // namespace
