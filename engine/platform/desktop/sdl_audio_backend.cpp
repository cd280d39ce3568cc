/*
 * Queues blocks of samples on an SDL device that has no callback, and drops a block that would
 * make the queue too long. The constructor can stop at either of two failures, which leaves
 * device_ at 0; submit, setOutputPaused and queuedFrames test for that, and the destructor undoes
 * just the steps that succeeded.
 */
#include "engine/platform/desktop/sdl_audio_backend.h"

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer.h"
#include "engine/core/log.h"

namespace engine {

namespace {
constexpr std::size_t kBytesPerFrame = sizeof(float) * Mixer::kChannels;
// Queued ahead of the first samples and after a gap, so that a late frame
// does not run the device dry at once.
constexpr double kLeadSeconds = 0.04;
}  // namespace

// The seconds are cut to whole frames before they become bytes, so the limit is a whole number of
// frames.
SdlAudioBackend::SdlAudioBackend(double maxQueuedSeconds)
    : maxQueuedBytes_(static_cast<std::size_t>(maxQueuedSeconds * AudioClip::kSampleRate) * kBytesPerFrame) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::error(std::string("Sound output is off: SDL audio did not start (") + SDL_GetError() +
                   "). Set SDL_AUDIODRIVER=dummy to run without a sound device.");
        return;
    }
    subsystemStarted_ = true;
    SDL_AudioSpec want{};
    want.freq = AudioClip::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = Mixer::kChannels;
    want.samples = 1024;
    want.callback = nullptr;  // queued from the frame loop
    // No changes allowed: SDL converts to whatever the device takes.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device_ == 0) {
        Log::error(std::string("Sound output is off: no audio device opened (") + SDL_GetError() +
                   "). Set SDL_AUDIODRIVER=dummy to run without a sound device.");
        return;
    }
    // SDL opens a device paused: without this call the queue would fill and nothing would play.
    SDL_PauseAudioDevice(device_, 0);
}

SdlAudioBackend::~SdlAudioBackend() {
    if (device_) SDL_CloseAudioDevice(device_);
    if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::setOutputPaused(bool paused) {
    if (!device_) return;
    if (paused) SDL_ClearQueuedAudio(device_);
    SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

std::size_t SdlAudioBackend::queuedFrames() const {
    return device_ ? SDL_GetQueuedAudioSize(device_) / kBytesPerFrame : 0;
}

void SdlAudioBackend::submit(const float* samples, std::size_t frames) {
    if (!device_ || frames == 0) return;
    std::size_t queued = SDL_GetQueuedAudioSize(device_);
    // An empty queue means the first block or a gap. The silence counts towards the limit: 0.04 s
    // of it leaves 0.21 s of the default 0.25 s for the block.
    if (queued == 0) {
        std::vector<float> lead(static_cast<std::size_t>(kLeadSeconds * AudioClip::kSampleRate) * Mixer::kChannels);
        SDL_QueueAudio(device_, lead.data(), static_cast<Uint32>(lead.size() * sizeof(float)));
        queued = lead.size() * sizeof(float);
    }
    std::size_t bytes = frames * kBytesPerFrame;
    // A block that does not fit is dropped whole, so what is queued stays in order.
    if (queued + bytes > maxQueuedBytes_) {
        dropped_ += frames;
        return;
    }
    if (SDL_QueueAudio(device_, samples, static_cast<Uint32>(bytes)) != 0) dropped_ += frames;
}

}  // namespace engine
