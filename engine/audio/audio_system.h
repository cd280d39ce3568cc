#pragma once
// The audio system: owns the mixer and the backend, and advances every
// playing voice once per frame by the frame's UNSCALED duration, whatever the
// backend is, so that sounds time the same with real output, with none and
// under a recorder. Fetch it with engine.system<AudioSystem>(); until a
// backend is chosen it uses the null one.
//
// It steps first in the Input phase (order kOrder). A voice started during
// frame k, or between frames k and k+1, is first advanced in frame k+1: at
// frame k+j it is j frames of unscaled time in, and a 1.5 s clip started in
// frame k has ended when frame k+90 (at 60 Hz) begins, the same frame in
// which a routine started in frame k that waits 1.5 s resumes.
//
// Once as many sounds have played together as a scene needs, starting and
// ending one allocates nothing: the voices' records and the event told are
// reused.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/mixer.h"
#include "engine/core/engine.h"

namespace engine {

class SoundSource;

class AudioSystem final : public EngineSystem {
  public:
    static constexpr int kOrder = -1000;

    explicit AudioSystem(Engine& engine);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Replaces the backend (null chooses the null backend); playing voices
    // carry on. Returns the backend now in use.
    AudioBackend& setBackend(std::unique_ptr<AudioBackend> backend);
    template <class B, class... Args>
    B& useBackend(Args&&... args) {
        auto owned = std::make_unique<B>(std::forward<Args>(args)...);
        B& ref = *owned;
        setBackend(std::move(owned));
        return ref;
    }
    AudioBackend& backend() const { return *backend_; }

    const Mixer& mixer() const { return mixer_; }
    // Output frames the mixer has been advanced by since the system began.
    std::int64_t framesAdvanced() const { return framesAdvanced_; }

    // Also told every voice event, after the backend (for example a trace).
    // Sources stop when the engine shuts down, so a listener hears those
    // stops too: remove it before whatever it writes to goes.
    using ListenerId = std::uint64_t;
    ListenerId addListener(std::function<void(const AudioEvent&)> listener);
    void removeListener(ListenerId id);

    void step() override;
    // Tells the backend; voices stand still anyway while no frame runs.
    void onApplicationPause(bool paused) override { backend_->setOutputPaused(paused); }

  private:
    friend class SoundSource;
    // What the events tell of a voice, kept up to date by step().
    struct Owner {
        Mixer::VoiceId id = 0;  // 0: free, kept with its strings' room for the next voice
        Handle<SoundSource> source;
        std::string sourceName;
        std::string clipName;
        double clipLength = 0;
        float scale = 1;  // the one-shot's volume scale
        float gain = 1;
        bool loop = false;
        bool oneShot = false;
    };

    // For sound sources: voices that belong to them.
    Mixer::VoiceId startVoice(SoundSource& source, std::shared_ptr<const AudioClip> clip, float scale, bool oneShot);
    void stopVoice(Mixer::VoiceId id);
    void pauseVoice(Mixer::VoiceId id, bool paused);
    const Mixer& voices() const { return mixer_; }

    using Listener = std::function<void(const AudioEvent&)>;
    // An event being told and the listeners as it began (one may add or
    // remove listeners, or start a sound, which tells an event of its own).
    struct Announcement {
        AudioEvent event;
        std::vector<std::shared_ptr<const Listener>> listeners;
    };

    Owner* ownerOf(Mixer::VoiceId id);
    // A free record (or a new one), its strings keeping their room.
    Owner& freeOwner();
    void release(Owner& owner);
    float gainOf(const Owner& owner) const;
    // The event of the voice now, in a reused announcement: tell() it next.
    Announcement& describe(AudioEvent::Kind kind, const Owner& owner);
    void tell(Announcement& announcement);

    Engine& engine_;
    Mixer mixer_;
    std::unique_ptr<AudioBackend> backend_;
    // A handful of voices at once: a plain list beats a map and keeps its room.
    std::vector<Owner> owners_;
    std::vector<std::pair<ListenerId, std::shared_ptr<const Listener>>> listeners_;
    ListenerId nextListener_ = 1;
    // One per depth of events told from inside a listener; a deque, so that
    // the outer ones stay in place.
    std::deque<Announcement> announcements_;
    std::size_t telling_ = 0;
    std::vector<float> buffer_;
    double elapsed_ = 0;  // unscaled seconds advanced
    std::int64_t framesAdvanced_ = 0;
    bool warnedSpatial_ = false;
};

}  // namespace engine
