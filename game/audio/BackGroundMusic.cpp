/*
 * Holds the source of one looping track and starts or stops it by the stored "Music" value. The
 * value is read from the preferences at each call, so whoever changes the switch must store it
 * before calling Start_StopBgMusic. The source is checked before use, as the track may have no
 * clip or be gone.
 */
#include "game/audio/BackGroundMusic.h"

#include "engine/content/reflection.h"
#include "engine/core/engine.h"
#include "engine/storage/preferences.h"
#include "game/audio/AudioManager.h"

using namespace engine;

ENGINE_REFLECT_COMPONENT(BackGroundMusic) {
    type.field("_volume", &BackGroundMusic::_volume);
    type.field("eAudio", &BackGroundMusic::eAudio);
    type.method("Start_StopBgMusic", &BackGroundMusic::Start_StopBgMusic);
    type.method("StartBgMusic", &BackGroundMusic::StartBgMusic);
    type.method("StopBgMusic", &BackGroundMusic::StopBgMusic);
    type.method("ForceStopBGMusic", &BackGroundMusic::ForceStopBGMusic);
}

void BackGroundMusic::start() {
    backgroundMusic = AudioManager::Instance()->Play(eAudio, _volume, true, AudioManager::AudioType::Music);
    Start_StopBgMusic();
}

void BackGroundMusic::Start_StopBgMusic() {
    int music = Prefs::getInt("Music", 0);
    // With no track there is nothing to switch; a stored value other than 0 or 1 leaves the track
    // as it is.
    if (!backgroundMusic) return;
    if (music == 0) {
        backgroundMusic->play();
        backgroundMusic->volume = _volume;
    } else if (music == 1) {
        backgroundMusic->stop();
    }
}

void BackGroundMusic::StartBgMusic() {
    Start_StopBgMusic();
}

void BackGroundMusic::StopBgMusic() {
    if (Prefs::getInt("Music", 0) == 0 && backgroundMusic) backgroundMusic->stop();
}

void BackGroundMusic::ForceStopBGMusic() {
    if (backgroundMusic) backgroundMusic->stop();
}

void BackGroundMusic::ChangeBGMusic(EAudio Audio, float a_volume) {
    // The whole player object goes, not just its source, because a looping player does not remove
    // itself.
    if (backgroundMusic) engine().destroy(backgroundMusic->object());
    backgroundMusic = AudioManager::Instance()->Play(Audio, a_volume, true, AudioManager::AudioType::Music);
    StartBgMusic();
}

void BackGroundMusic::onDestroy() {
    // Silences the track; its player object stays, without a source.
    if (backgroundMusic) engine().destroy(*backgroundMusic);
}
