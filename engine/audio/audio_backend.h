#pragma once
// Where the mixer's output goes. The audio system advances the mixer by the
// frame's unscaled time whatever the backend is, so timing never depends on
// it; a backend only decides whether samples are mixed and what is done with
// them and with the voice events. One file per backend: null (keeps time
// only) and a recorder for tests here; the devices' outputs are the
// platforms' (engine/platform/desktop, engine/platform/web).

#include <cstddef>
#include <string>

namespace engine {

// Something that happened to a voice of a sound source.
struct AudioEvent {
    enum class Kind { Start, Pause, Resume, Stop, End };
    Kind kind = Kind::Start;
    std::string clip;    // the clip's name (its resource path)
    std::string source;  // the name of the sound source's scene object
    float volume = 1;    // of the voice then: source volume times one-shot scale
    bool loop = false;   // the source's own clip, looping
    bool oneShot = false;
    double time = 0;      // unscaled seconds since the engine started
    double position = 0;  // seconds into the clip
};

const char* toString(AudioEvent::Kind kind);
// "start Sounds/click one-shot volume=0.80 at 1.500": kind, clip, mode
// (loop, once or one-shot), volume with two decimals, time with three.
std::string describe(const AudioEvent& event);

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    // Whether submit() wants the mixed samples; when no backend does, the
    // system only moves voice positions on, which costs almost nothing.
    virtual bool wantsSamples() const { return false; }
    // One frame's mix: `frames` frames of interleaved stereo floats at
    // AudioClip::kSampleRate, valid during the call only.
    virtual void submit(const float* samples, std::size_t frames) {
        (void)samples;
        (void)frames;
    }
    // Every start, pause, resume, stop and end, in order, on the main thread.
    virtual void onEvent(const AudioEvent& event) { (void)event; }
    // The game was paused or resumed (a minimised window): output that goes
    // on by itself falls silent at once, and picks up again on resume.
    virtual void setOutputPaused(bool paused) { (void)paused; }
};

}  // namespace engine
