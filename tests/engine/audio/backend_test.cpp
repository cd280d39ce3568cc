/*
 * Checks that the sound's clock follows the engine's frames and not the output device. One
 * scripted scenario runs on the default backend and then on another one, and the two
 * frame-by-frame logs have to be equal. The remaining tests look at the default backend, at SDL
 * with its dummy driver, and at SDL with a driver that does not exist.
 */
#include <gmock/gmock.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include "engine/audio/null_audio_backend.h"
#include "engine/platform/desktop/sdl_audio_backend.h"
#include "tests/engine/audio/audio_test_support.h"

using namespace engine;
using namespace audiotest;

namespace {

// Sets an environment variable for the life of the object.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied into a string at once, since the setenv below may invalidate the pointer that
        // getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        // An empty old value and an unset variable are treated alike: both end up unset.
        if (old_.empty())
            unsetenv(name_);
        else
            setenv(name_, old_.c_str(), 1);
    }

  private:
    // Not a copy, so the name has to outlive the object; the tests pass literals.
    const char* name_;
    std::string old_;
};

struct BackendCase {
    const char* name;
    // A factory and not a finished backend, so that it is made inside the test, after the dummy
    // driver has been chosen.
    std::function<std::unique_ptr<AudioBackend>()> make;
};

class Backends : public AudioTest, public testing::WithParamInterface<BackendCase> {
  protected:
    // What a source does frame by frame: whether it plays and where it is.
    std::vector<std::string> runScenario() {
        AudioSystem& audio = this->audio();
        SoundSource& music = *engine().createObject("Music").addComponent<SoundSource>();
        SoundSource& sfx = *engine().createObject("Sfx").addComponent<SoundSource>();
        // At 735 sample frames a step, 0.7 seconds are 42 steps, so the loop wraps within the 150
        // steps of the scenario.
        music.clip = levelClip(0.7, 0.3f, "Sounds/music");
        music.loop = true;
        music.play();
        std::vector<std::string> seen;
        for (int frame = 0; frame < 150; ++frame) {
            if (frame == 10) sfx.playOneShot(levelClip(0.4, 0.5f, "Sounds/sfx"));
            if (frame == 20) engine().setTimeScale(0.5);
            if (frame == 40) music.pause();
            if (frame == 55) music.unPause();
            if (frame == 70) sfx.playOneShot(levelClip(0.4, 0.5f, "Sounds/sfx"), 0.5f);
            engine().step();
            // Times are compared to the six decimals that to_string prints, and the count of
            // advanced frames exactly.
            seen.push_back(std::to_string(frame) + (music.isPlaying() ? " music " : " - ") +
                           std::to_string(music.time()) + (sfx.isPlaying() ? " sfx" : " -") + " " +
                           std::to_string(audio.framesAdvanced()));
        }
        return seen;
    }
};

TEST_P(Backends, KeepExactlyTheSameTime) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    // Takes away the recorder that the fixture installed, so the reference comes from the default
    // backend.
    audio().setBackend(nullptr);
    auto reference = runScenario();

    // The log holds running totals, so the second scenario needs a new engine that counts from
    // zero as the first one did.
    restartEngine(testsupport::testConfig(log_));
    audio().setBackend(GetParam().make());
    EXPECT_EQ(runScenario(), reference);
    EXPECT_TRUE(log().texts(LogLevel::Error).empty());
}

INSTANTIATE_TEST_SUITE_P(All, Backends,
                         testing::Values(BackendCase{"Recorder", [] { return std::make_unique<AudioRecorder>(); }},
                                         BackendCase{"RecorderWithSamples",
                                                     [] { return std::make_unique<AudioRecorder>(true); }},
                                         BackendCase{"Sdl", [] { return std::make_unique<SdlAudioBackend>(); }}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(AudioTest, WithoutAChosenBackendTheNullOneKeepsTime) {
    EXPECT_STREQ(engine().system<AudioSystem>().backend().name(), "recorder");
    restartEngine(testsupport::testConfig(log_));
    AudioSystem& fresh = engine().system<AudioSystem>();
    EXPECT_STREQ(fresh.backend().name(), "null");
    EXPECT_FALSE(fresh.backend().wantsSamples());
    step(6);
    // 735 is 44100 / 60, one step's share of a second at the mixer's rate.
    EXPECT_EQ(fresh.framesAdvanced(), 6 * 735);
}

TEST_F(AudioTest, TheSdlBackendQueuesEachFramesMixOnTheDummyDevice) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    auto& sdl = audio().useBackend<SdlAudioBackend>();
    ASSERT_TRUE(sdl.isOpen());
    EXPECT_TRUE(sdl.wantsSamples());
    SoundSource& s = source(levelClip(1.0));
    s.play();
    step();
    // The device plays in real time; this frame's 735 frames (and a short
    // lead of silence) are queued at once.
    EXPECT_GT(sdl.queuedFrames(), 0u);
    // Far faster than real time: the queue stays bounded, the rest is dropped.
    step(120);
    // The cap is a quarter of a second, 11025 frames. The 121 steps mixed 121 * 735 = 88935
    // frames, far more than a device playing in real time has used up by then.
    EXPECT_LE(sdl.queuedFrames(), static_cast<std::size_t>(0.25 * AudioClip::kSampleRate));
    EXPECT_GT(sdl.droppedFrames(), 0u);
    EXPECT_FALSE(s.isPlaying());  // timing is the frame loop's, not the device's
}

TEST_F(AudioTest, WhenNoDeviceOpensTheSdlBackendSaysSoOnceAndKeepsTime) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    auto& sdl = audio().useBackend<SdlAudioBackend>();
    EXPECT_FALSE(sdl.isOpen());
    EXPECT_FALSE(sdl.wantsSamples());
    SoundSource& s = source(levelClip(0.5));
    s.play();
    // Half a second is 22050 frames, or 30 steps of 735: after 29 the clip still plays, and the
    // next step ends it.
    step(29);
    EXPECT_TRUE(s.isPlaying());
    step();
    EXPECT_FALSE(s.isPlaying());
    // One message for the failed opening, not one for each of the 30 steps.
    ASSERT_EQ(log().texts(LogLevel::Error).size(), 1u);
    EXPECT_THAT(log().texts(LogLevel::Error)[0], testing::HasSubstr("Sound output is off"));
}

}  // namespace
