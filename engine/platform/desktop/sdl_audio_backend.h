#pragma once
// Sound output through an SDL audio device, the desktop platform's sound
// piece, fed from the frame's advance: each frame's mix is queued on the
// device, which plays it on SDL's own thread. With SDL_AUDIODRIVER=dummy it
// runs without sound hardware. When no device opens, it logs why once and
// keeps time like the null backend.

#include <cstdint>

#include "engine/audio/audio_backend.h"

namespace engine {

class SdlAudioBackend final : public AudioBackend {
  public:
    // Opens the default output device. `maxQueuedSeconds` bounds how far the
    // queue may run ahead of the device (a frame loop faster than real time
    // drops what does not fit rather than lagging further and further).
    explicit SdlAudioBackend(double maxQueuedSeconds = 0.25);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    const char* name() const override { return "sdl"; }
    bool isOpen() const { return device_ != 0; }
    bool wantsSamples() const override { return isOpen(); }
    void submit(const float* samples, std::size_t frames) override;
    // Pausing drops what is queued, so nothing is heard late on resume.
    void setOutputPaused(bool paused) override;
    // Frames waiting in the device's queue.
    std::size_t queuedFrames() const;
    // Frames dropped because the queue was full.
    std::uint64_t droppedFrames() const { return dropped_; }

  private:
    std::uint32_t device_ = 0;
    std::size_t maxQueuedBytes_;
    std::uint64_t dropped_ = 0;
    bool subsystemStarted_ = false;
};

}  // namespace engine
