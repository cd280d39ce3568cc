/*
 * Turns voice events into the one-line text that recordings are compared by; describe() takes its
 * first word from toString().
 */
#include "engine/audio/audio_backend.h"

#include <cstdio>

namespace engine {

const char* toString(AudioEvent::Kind kind) {
    switch (kind) {
        case AudioEvent::Kind::Start:
            return "start";
        case AudioEvent::Kind::Pause:
            return "pause";
        case AudioEvent::Kind::Resume:
            return "resume";
        case AudioEvent::Kind::Stop:
            return "stop";
        case AudioEvent::Kind::End:
            return "end";
    }
    // Reached only by a value outside the enumeration.
    return "?";
}

std::string describe(const AudioEvent& e) {
    char numbers[64];
    std::snprintf(numbers, sizeof numbers, " volume=%.2f at %.3f", static_cast<double>(e.volume), e.time);
    // One-shot is tested first, so it wins if loop is set as well.
    const char* mode = e.oneShot ? "one-shot" : e.loop ? "loop" : "once";
    return std::string(toString(e.kind)) + " " + (e.clip.empty() ? "(unnamed)" : e.clip) + " " + mode + numbers;
}

}  // namespace engine
