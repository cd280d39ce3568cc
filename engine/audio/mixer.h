#pragma once
// The mixer: every clip being played is a voice with a gain, a loop flag, a
// paused flag and a position in output frames. advance() moves all voices on
// by a number of output frames and, when asked, mixes them into interleaved
// stereo at AudioClip::kSampleRate, converting each clip from its own rate as
// it goes. Timing is the positions alone: it is the same whether samples are
// mixed or not.
//
// Mono clips go to both channels at full gain; the sum is clipped to -1..1.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/slot_pool.h"

namespace engine {

class Mixer {
  public:
    static constexpr int kChannels = 2;
    // Names a voice; 0 is never one. Ids of ended voices are not reused.
    using VoiceId = std::uint64_t;

    // A new voice at the clip's first frame, playing. `gain` is a factor on
    // the samples (1 leaves them as they are).
    VoiceId start(std::shared_ptr<const AudioClip> clip, float gain, bool loop);
    // Stops and forgets the voice; ids that are gone are ignored, as below.
    void stop(VoiceId id);
    void setPaused(VoiceId id, bool paused);
    void setGain(VoiceId id, float gain);
    void setLoop(VoiceId id, bool loop);

    // Started and not yet stopped or ended; a paused voice is alive.
    bool alive(VoiceId id) const { return find(id) != nullptr; }
    bool paused(VoiceId id) const;
    // Output frames into the clip (at AudioClip::kSampleRate), 0 for a voice that is gone.
    std::int64_t position(VoiceId id) const;
    float gain(VoiceId id) const;
    bool loop(VoiceId id) const;
    // The clip of a live voice, or null.
    const AudioClip* clip(VoiceId id) const;
    std::size_t voiceCount() const { return active_.size(); }

    // Moves every voice that is not paused on by `frames`. With `out`, writes
    // the mix of those frames there (frames * kChannels values, overwritten).
    // A voice that reaches its clip's end without loop ends here.
    void advance(std::size_t frames, float* out);
    // The voices that ended in the last advance(), in the order they started.
    const std::vector<VoiceId>& ended() const { return ended_; }

  private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        std::int64_t position = 0;
        float gain = 1;
        bool loop = false;
        bool paused = false;
    };
    struct Slot {
        Voice voice;
        std::uint32_t generation = 0;
        bool used = false;
    };
    Voice* find(VoiceId id);
    const Voice* find(VoiceId id) const;
    // Returns false when the voice ended.
    bool play(Voice& v, std::size_t frames, float* out);
    void release(std::uint32_t index);

    SlotPool<Slot> slots_;
    std::vector<std::uint32_t> active_;  // slot indices, in start order
    std::vector<VoiceId> ended_;
};

}  // namespace engine
