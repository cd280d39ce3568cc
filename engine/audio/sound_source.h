#pragma once
// A sound source plays audio clips on its scene object: its own clip (play,
// pause, stop; looping or once) and any number of overlapping one-shots.
// Authored fields, read live while sounds play:
//
//     "type": "SoundSource", "enabled": true,
//     "fields": {"clip": "Sounds/BackgroundMusic_default", "volume": 0.5, "loop": true,
//                "playOnAwake": true, "spatialBlend": 0}
//
// Time is unscaled: slowing or stopping the game does not slow sounds. Only
// an enabled source on an active object plays; disabling it or deactivating
// its object stops all its sounds, and so does destroying it. Play-on-awake
// starts the own clip each time the source becomes enabled on an active
// object.

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer.h"
#include "engine/content/asset.h"
#include "engine/core/component.h"

namespace engine {

class AudioSystem;

class SoundSource : public Component {
  public:
    // The source's own clip; a change takes effect at the next play().
    Asset<AudioClip> clip;
    // 0..1 (values outside are clamped); applies at once to every sound of
    // the source, one-shots included.
    float volume = 1;
    // Whether the own clip starts again at its end; applies at once.
    bool loop = false;
    bool playOnAwake = true;
    // 0 is flat, 1 fully positional. Kept for content; the mixer plays every
    // sound unpositioned (it logs so once).
    float spatialBlend = 0;

    // Starts the own clip from the beginning (a sound of it already playing
    // stops). One-shots carry on. Does nothing, with a warning, without a
    // clip or when the source is disabled or its object inactive.
    void play();
    // Plays `oneShotClip` once at volume * volumeScale, over whatever the
    // source is already playing. The same warnings as play().
    void playOneShot(const Asset<AudioClip>& oneShotClip, float volumeScale = 1);
    // Holds every sound of the source where it is; unPause() carries on.
    void pause();
    void unPause();
    // Stops every sound of the source; time() returns to 0.
    void stop();
    // Whether any sound of the source (own clip or one-shot) is sounding:
    // from play() until the clip ends, for ever while looping; not while
    // paused.
    bool isPlaying() const;
    // Seconds into the own clip; kept while paused, 0 once stopped or ended.
    float time() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    AudioSystem& audio();
    bool canPlay(const char* what);
    void stopAll();

    AudioSystem* system_ = nullptr;
    Mixer::VoiceId own_ = 0;
    std::vector<Mixer::VoiceId> oneShots_;  // may hold ended ones until pruned
};

}  // namespace engine
