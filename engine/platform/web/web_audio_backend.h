#pragma once
// Sound output through the page's WebAudio, the web platform's sound piece.
// Each frame's mix is scheduled as one short buffer right after the one before,
// a little ahead of what the browser is playing. Browsers let a page's audio
// start only from the player's touch: the first tap (or key) makes and starts
// the browser's audio context. Until then, and while the game is paused, no
// samples are mixed; the audio system keeps time anyway.

#include <cstdint>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {

class WebAudioBackend final : public AudioBackend {
  public:
    // `maxQueuedSeconds` bounds how far ahead of the browser's playback the
    // frames may be scheduled; a frame that would go further is dropped.
    explicit WebAudioBackend(double maxQueuedSeconds = 0.25);
    ~WebAudioBackend() override;
    WebAudioBackend(const WebAudioBackend&) = delete;
    WebAudioBackend& operator=(const WebAudioBackend&) = delete;

    const char* name() const override { return "webaudio"; }
    // The browser has WebAudio (its context may still wait for the first tap).
    bool isOpen() const { return open_; }
    // The context plays: unlocked by the player and not muted.
    bool running() const;
    bool wantsSamples() const override { return running(); }
    void submit(const float* samples, std::size_t frames) override;

    // Silences the output while the game is paused (the page is hidden)
    // and brings it back.
    void setOutputPaused(bool paused) override;
    bool muted() const { return muted_; }
    // Frames dropped because they would have run too far ahead.
    std::uint64_t droppedFrames() const { return dropped_; }

  private:
    bool open_ = false;
    bool muted_ = false;
    double maxQueuedSeconds_;
    std::uint64_t dropped_ = 0;
    std::vector<float> planar_;  // left channel, then right
};

}  // namespace engine
