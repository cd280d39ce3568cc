#pragma once
// The sound catalogue: sound ids and the clip of each.

#include <cstdint>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/content/asset.h"

// One catalogue entry.
class AudioData {
  public:
    enum class EAudio : std::int32_t {
        BackgroundMusic_default = 0,
        SFX_ButtonClick = 1,
        SFX_LevelComplete = 2,
        SFX_LevelFailed = 3,
        SFX_TaskComplete = 4,
        SFX_correctAnswer = 5,
        SFX_wrongAnswer = 6,
        audio_lvl2_01 = 7,
        audio_lvl2_02 = 8,
        audio_lvl2_03 = 9,
    };

    EAudio AudioID = EAudio::BackgroundMusic_default;
    engine::Asset<engine::AudioClip> AudioClip;  // may be missing
};

using EAudio = AudioData::EAudio;

// The catalogue, a data asset. Ids need not be unique: the first entry with
// an id is the one used.
class SoundData {
  public:
    std::vector<AudioData> AudioDatas;
};

// What one throw-away player plays.
class AudioPlayerData {
  public:
    bool oneShot = true;  // as a one-shot rather than as the source's own clip
    bool loop = false;    // for players that are not one-shot
    engine::Asset<engine::AudioClip> audioClip;
    float volume = 1.0f;
};
