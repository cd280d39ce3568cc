#pragma once
// The backend used when none was chosen: no output, no samples mixed; the
// audio system still keeps every voice's time.

#include "engine/audio/audio_backend.h"

namespace engine {

class NullAudioBackend final : public AudioBackend {
  public:
    const char* name() const override { return "null"; }
};

}  // namespace engine
