/*
 * Ties the mixer's voices to the sound sources that started them and reports what happens to them.
 * Each voice has an Owner slot holding its source, gain and names; starting, pausing, stopping or
 * ending one fills an announcement from that slot and delivers it to the backend, then to the
 * listeners. Once per frame step() takes up changed volumes and loop flags, advances the mixer by
 * unscaled time and reports the voices that ended. Listeners may call back into the system, which
 * is why slots are released and ids copied before an event is told.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/null_audio_backend.h"
#include "engine/audio/sound_source.h"
#include "engine/core/log.h"

namespace engine {

AudioSystem::AudioSystem(Engine& engine)
    : EngineSystem(FramePhase::Input, kOrder), engine_(engine), backend_(std::make_unique<NullAudioBackend>()) {}

AudioSystem::~AudioSystem() = default;

AudioBackend& AudioSystem::setBackend(std::unique_ptr<AudioBackend> backend) {
    // Null selects the silent backend, so backend_ can be used without a check.
    backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
    return *backend_;
}

AudioSystem::ListenerId AudioSystem::addListener(std::function<void(const AudioEvent&)> listener) {
    // Held by shared pointer so that an announcement can keep a listener alive while it runs, even
    // if it removes itself.
    listeners_.emplace_back(nextListener_, std::make_shared<const Listener>(std::move(listener)));
    return nextListener_++;
}

void AudioSystem::removeListener(ListenerId id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

float AudioSystem::gainOf(const Owner& owner) const {
    const SoundSource* s = owner.source.get();
    // With its source gone, a voice keeps the last gain it had.
    if (!s) return owner.gain;
    float volume = s->volume >= 0.0f ? std::min(s->volume, 1.0f) : 0.0f;  // NaN reads as 0
    return volume * owner.scale;
}

AudioSystem::Owner* AudioSystem::ownerOf(Mixer::VoiceId id) {
    // Id 0 marks a free slot, so a search for it would wrongly find one.
    if (id == 0) return nullptr;
    for (Owner& o : owners_)
        if (o.id == id) return &o;
    return nullptr;
}

AudioSystem::Owner& AudioSystem::freeOwner() {
    for (Owner& o : owners_)
        if (o.id == 0) return o;
    return owners_.emplace_back();
}

void AudioSystem::release(Owner& owner) {
    owner.id = 0;
    owner.source.reset();
}

AudioSystem::Announcement& AudioSystem::describe(AudioEvent::Kind kind, const Owner& owner) {
    // One announcement per nesting depth. While the event in slot 0 is being told, telling_ is 1,
    // so a sound started by a listener is described in slot 1 and leaves the outer event intact.
    if (announcements_.size() <= telling_) announcements_.emplace_back();
    Announcement& a = announcements_[telling_];
    AudioEvent& e = a.event;
    e.kind = kind;
    e.clip = owner.clipName;  // assigned: the strings' room is reused
    e.source = owner.sourceName;
    e.volume = owner.gain;
    e.loop = owner.loop;
    e.oneShot = owner.oneShot;
    e.time = engine_.time().unscaledTime;
    // Needs owner.id, so describe() must run before release(). A voice no longer alive has played
    // out and reports its clip's length.
    e.position = mixer_.alive(owner.id) ? static_cast<double>(mixer_.position(owner.id)) / AudioClip::kSampleRate
                                        : owner.clipLength;
    a.listeners.clear();
    // A snapshot: listeners added or removed during delivery do not affect who receives this
    // event.
    for (const auto& l : listeners_) a.listeners.push_back(l.second);
    return a;
}

void AudioSystem::tell(Announcement& a) {
    struct Depth {
        std::size_t& n;
        explicit Depth(std::size_t& count) : n(count) { ++n; }
        // A destructor, so the depth is restored even if a listener throws.
        ~Depth() { --n; }
    } depth(telling_);
    backend_->onEvent(a.event);
    for (const auto& l : a.listeners) (*l)(a.event);
    a.listeners.clear();
}

Mixer::VoiceId AudioSystem::startVoice(SoundSource& source, std::shared_ptr<const AudioClip> clip, float scale,
                                       bool oneShot) {
    if (source.spatialBlend > 0 && !warnedSpatial_) {
        warnedSpatial_ = true;
        Log::warning("Positional sound is not supported: " + source.object().displayText() +
                     " has a spatial blend above 0 and plays unpositioned, as every sound will.");
    }
    const AudioClip& c = *clip;  // the mixer keeps it alive
    Owner& o = freeOwner();
    o.source = Handle<SoundSource>(source);
    // Negative and NaN scales become 0; there is no upper limit.
    o.scale = scale >= 0.0f ? scale : 0.0f;
    // gainOf() reads source and scale, so both are set first. A volume of 1.5 with scale 0.8 gives
    // 1 * 0.8 = 0.8.
    o.gain = gainOf(o);
    o.loop = !oneShot && source.loop;
    o.oneShot = oneShot;
    o.id = mixer_.start(std::move(clip), o.gain, o.loop);
    // The mixer refused the voice: the slot is freed and no event is sent.
    if (!o.id) {
        release(o);
        return 0;
    }
    o.sourceName = source.object().name();
    o.clipName = c.name();
    o.clipLength = c.length();
    // Copied because a listener may stop this voice at once, which clears o.id.
    Mixer::VoiceId id = o.id;
    tell(describe(AudioEvent::Kind::Start, o));
    return id;
}

void AudioSystem::stopVoice(Mixer::VoiceId id) {
    Owner* o = ownerOf(id);
    if (!o || !mixer_.alive(id)) return;
    // Described while the voice still has its position, then released before telling, so a
    // listener that stops the same id again finds no owner and no second Stop is sent.
    Announcement& a = describe(AudioEvent::Kind::Stop, *o);
    release(*o);
    tell(a);
    mixer_.stop(id);
}

void AudioSystem::pauseVoice(Mixer::VoiceId id, bool paused) {
    Owner* o = ownerOf(id);
    // Asking for the state the voice is already in sends no event.
    if (!o || mixer_.paused(id) == paused) return;
    mixer_.setPaused(id, paused);
    tell(describe(paused ? AudioEvent::Kind::Pause : AudioEvent::Kind::Resume, *o));
}

void AudioSystem::step() {
    elapsed_ += engine_.time().unscaledDeltaTime;
    // From the running total, so that no fraction of a frame is ever lost.
    auto target = static_cast<std::int64_t>(std::llround(elapsed_ * AudioClip::kSampleRate));
    // With steps of 0.016 s (705.6 frames) the targets are 706, 1411 and 2117, so 706, 705 and 706
    // frames are played; rounding each step alone would drift to 2118. If time does not advance,
    // the count is 0, never negative.
    auto frames = static_cast<std::size_t>(std::max<std::int64_t>(0, target - framesAdvanced_));
    framesAdvanced_ += static_cast<std::int64_t>(frames);

    // Volume and loop are plain fields of the sources: take them up now.
    for (Owner& o : owners_) {
        // A voice whose source is gone plays on with its last gain and loop setting.
        if (o.id == 0 || !o.source) continue;
        o.gain = gainOf(o);
        mixer_.setGain(o.id, o.gain);
        if (!o.oneShot) {
            o.loop = o.source->loop;
            mixer_.setLoop(o.id, o.loop);
        }
    }

    if (backend_->wantsSamples()) {
        // Interleaved, so one value per channel for each frame.
        buffer_.resize(frames * Mixer::kChannels);
        mixer_.advance(frames, buffer_.data());
        backend_->submit(buffer_.data(), frames);
    } else {
        mixer_.advance(frames, nullptr);
    }

    for (Mixer::VoiceId id : mixer_.ended()) {
        Owner* o = ownerOf(id);
        // A voice that was stopped has lost its owner already, so it gets no End after its Stop.
        if (!o) continue;
        Announcement& a = describe(AudioEvent::Kind::End, *o);
        release(*o);
        tell(a);
    }
}

}  // namespace engine
