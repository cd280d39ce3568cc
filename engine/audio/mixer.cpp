/*
 * Plays voices held in reusable slots, each named by an id that carries its slot's generation.
 * start() fills a slot and appends its index to the active list; the calls that take an id go
 * through find(), which turns away ids whose slot was freed or taken again. advance() walks the
 * active list, where play() moves each position and adds the samples through mixSpan. Voices that
 * finish are released there, and their ids stay listed until the next advance().
 */
#include "engine/audio/mixer.h"

#include <algorithm>

#include "engine/audio/detail/decoders.h"

namespace engine {

namespace {

// Generation in the upper half, index plus one in the lower, so no id is 0: slot 2 in generation 5
// gives (5 << 32) | 3.
constexpr Mixer::VoiceId makeId(std::uint32_t index, std::uint32_t generation) {
    return (static_cast<Mixer::VoiceId>(generation) << 32) | (static_cast<Mixer::VoiceId>(index) + 1);
}

// Frames [first, first + frames) of the clip as played at the mixer's rate.
void mixSpan(const AudioClip& clip, std::int64_t first, float gain, std::size_t frames, float* out) {
    const int channels = clip.channels();
    if (clip.sampleRate() != AudioClip::kSampleRate) {
        detail::mixResampled(clip.samples().data(), clip.frames(), channels, clip.sampleRate(), AudioClip::kSampleRate,
                             first, frames, gain, out);
        return;
    }
    // At equal rates an output frame is an input frame, so `first` indexes the clip directly.
    const std::int16_t* in =
        clip.samples().data() + static_cast<std::size_t>(first) * static_cast<std::size_t>(channels);
    const float scale = gain * AudioClip::kSampleScale;
    if (channels == 1) {
        for (std::size_t i = 0; i < frames; ++i) {
            float s = static_cast<float>(in[i]) * scale;
            out[2 * i] += s;
            out[2 * i + 1] += s;
        }
    } else {
        for (std::size_t i = 0; i < 2 * frames; ++i) out[i] += static_cast<float>(in[i]) * scale;
    }
}

}  // namespace

// Returns 0 for a null or empty clip. A looping voice of no length would keep play() in its loop
// forever, since no pass would get any further.
Mixer::VoiceId Mixer::start(std::shared_ptr<const AudioClip> clip, float gain, bool loop) {
    if (!clip || clip->frames() == 0) return 0;
    const std::uint32_t index = slots_.acquire();
    Slot& s = slots_[index];
    s.used = true;
    // Makes ids from the slot's earlier voices stop matching; release() therefore leaves the
    // generation alone.
    ++s.generation;
    s.voice = Voice{std::move(clip), 0, gain, loop, false};
    active_.push_back(index);
    // Room for every voice to end in one advance(), which then never allocates.
    ended_.reserve(active_.capacity());
    return makeId(index, s.generation);
}

Mixer::Voice* Mixer::find(VoiceId id) {
    return const_cast<Voice*>(static_cast<const Mixer*>(this)->find(id));
}

const Mixer::Voice* Mixer::find(VoiceId id) const {
    auto low = static_cast<std::uint32_t>(id & 0xffffffffu);
    if (low == 0 || low > slots_.size()) return nullptr;
    const Slot& s = slots_[low - 1];
    if (!s.used || s.generation != static_cast<std::uint32_t>(id >> 32)) return nullptr;
    return &s.voice;
}

// Frees the slot and lets go of the clip at once, not when the slot is next used. It leaves
// `active_` alone: stop() erases the index itself and advance() compacts the list.
void Mixer::release(std::uint32_t index) {
    Slot& s = slots_[index];
    s.used = false;
    s.voice.clip.reset();
    slots_.release(index);
}

// A live voice is always in `active_`, so the search cannot miss. Erasing, rather than swapping
// with the last, keeps the start order that ended() promises.
void Mixer::stop(VoiceId id) {
    if (!find(id)) return;
    auto index = static_cast<std::uint32_t>((id & 0xffffffffu) - 1);
    release(index);
    active_.erase(std::find(active_.begin(), active_.end(), index));
}

void Mixer::setPaused(VoiceId id, bool paused) {
    if (Voice* v = find(id)) v->paused = paused;
}
void Mixer::setGain(VoiceId id, float gain) {
    if (Voice* v = find(id)) v->gain = gain;
}
void Mixer::setLoop(VoiceId id, bool loop) {
    if (Voice* v = find(id)) v->loop = loop;
}

bool Mixer::paused(VoiceId id) const {
    const Voice* v = find(id);
    return v && v->paused;
}
std::int64_t Mixer::position(VoiceId id) const {
    const Voice* v = find(id);
    return v ? v->position : 0;
}
float Mixer::gain(VoiceId id) const {
    const Voice* v = find(id);
    return v ? v->gain : 0.0f;
}
bool Mixer::loop(VoiceId id) const {
    const Voice* v = find(id);
    return v && v->loop;
}
const AudioClip* Mixer::clip(VoiceId id) const {
    const Voice* v = find(id);
    return v ? v->clip.get() : nullptr;
}

// Goes in spans that stop at the clip's end. A looping voice at 90 of 100, moved by 30, takes 10
// frames, wraps, takes 20 and stands at 20. Without the loop it ends as soon as it reaches 100,
// even if that uses up `frames` exactly.
bool Mixer::play(Voice& v, std::size_t frames, float* out) {
    const AudioClip& clip = *v.clip;
    const std::int64_t length = clip.mixerFrames();
    // Silent voices skip the mixing but still move, so gain and output never affect timing.
    bool audible = out && v.gain != 0.0f;
    std::size_t done = 0;
    while (done < frames) {
        auto span = static_cast<std::size_t>(
            std::min<std::int64_t>(static_cast<std::int64_t>(frames - done), length - v.position));
        if (audible) mixSpan(clip, v.position, v.gain, span, out + done * kChannels);
        v.position += static_cast<std::int64_t>(span);
        done += span;
        if (v.position >= length) {
            if (!v.loop) return false;
            v.position = 0;
        }
    }
    return true;
}

void Mixer::advance(std::size_t frames, float* out) {
    ended_.clear();
    if (out) std::fill(out, out + frames * kChannels, 0.0f);
    std::size_t keep = 0;
    for (std::uint32_t index : active_) {
        Voice& v = slots_[index].voice;
        if (v.paused || play(v, frames, out)) {
            // Compacts in place: `keep` never overtakes the entry being read, so nothing unread is
            // overwritten and the order holds.
            active_[keep++] = index;
        } else {
            // By the time ended() shows this id the voice is gone: clip() gives null for it and
            // position() gives 0.
            ended_.push_back(makeId(index, slots_[index].generation));
            release(index);
        }
    }
    active_.resize(keep);
    if (out)
        for (std::size_t i = 0; i < frames * kChannels; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace engine
