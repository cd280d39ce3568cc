/*
 * Appends submitted stereo samples when capture is on, renders the recorded events as text on
 * request, and empties both stores without changing the capture setting.
 */
#include "engine/audio/audio_recorder.h"

namespace engine {

void AudioRecorder::submit(const float* samples, std::size_t frames) {
    if (capture_) samples_.insert(samples_.end(), samples, samples + frames * 2);
}

std::vector<std::string> AudioRecorder::lines() const {
    std::vector<std::string> out;
    out.reserve(events_.size());
    for (const AudioEvent& e : events_) out.push_back(describe(e));
    return out;
}

void AudioRecorder::clear() {
    events_.clear();
    samples_.clear();
}

}  // namespace engine
