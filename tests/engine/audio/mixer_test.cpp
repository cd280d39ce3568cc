/*
 * Drives a Mixer by hand, with no engine around it, and checks the samples and voice states it
 * produces. Clips are built in memory with known values, started as voices, and advanced by an
 * exact number of frames, either into a buffer or with a null output that only moves time on.
 * Since every output value follows from clip level, gain and position, most expectations are
 * exact. Voice ids are the handles for all later calls, and the tests also cover ids whose voice
 * has ended or been stopped.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/audio/mixer.h"

using namespace engine;

namespace {

// A constant clip makes the output independent of position, so a test can look at gain and summing
// alone. The length is in frames: a stereo clip holds twice as many values.
std::shared_ptr<const AudioClip> level(std::size_t frames, float value, int channels = 1) {
    return AudioClip::fromSamples(std::vector<float>(frames * static_cast<std::size_t>(channels), value), channels,
                                  AudioClip::kSampleRate, "level");
}

// The level of ramp frame i: 0, 1, 2, ... in steps that 16 bits hold exactly.
float rampAt(std::size_t i) {
    return static_cast<float>(i) / 1024.0f;
}

// So that every position is recognisable.
std::shared_ptr<const AudioClip> ramp(std::size_t frames) {
    std::vector<float> s(frames);
    for (std::size_t i = 0; i < frames; ++i) s[i] = rampAt(i);
    return AudioClip::fromSamples(s, 1, AudioClip::kSampleRate, "ramp");
}

// Returns interleaved samples, so frame i has its left value at 2 * i and its right at 2 * i + 1.
// The fill value lies outside the clipped range of -1 to 1 and cannot be mistaken for a result.
std::vector<float> mix(Mixer& m, std::size_t frames) {
    std::vector<float> out(frames * Mixer::kChannels, 99.0f);  // advance() must overwrite
    m.advance(frames, out.data());
    return out;
}

// voiceLevels and gains run in parallel and must have the same length, because the test indexes
// gains by the position in voiceLevels.
struct LevelCase {
    const char* name;
    std::vector<float> voiceLevels;
    std::vector<float> gains;
    float expected;
};

class MixerLevels : public testing::TestWithParam<LevelCase> {};

// The clips are 64 frames and only 32 are mixed, so no voice ends within the checked range. Gain
// applies per voice and clipping to the sum: TwoVoicesAdd is 0.25 * 1 + 0.5 * 0.5 = 0.5, and
// ClipsAtOne sums to 1.5 before it is held at 1.
TEST_P(MixerLevels, SumVoicesTimesGainAndClip) {
    Mixer m;
    for (std::size_t i = 0; i < GetParam().voiceLevels.size(); ++i)
        m.start(level(64, GetParam().voiceLevels[i]), GetParam().gains[i], false);
    for (float v : mix(m, 32)) EXPECT_FLOAT_EQ(v, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, MixerLevels,
                         testing::Values(LevelCase{"Silence", {}, {}, 0.0f},
                                         LevelCase{"FullVolume", {0.5f}, {1.0f}, 0.5f},
                                         LevelCase{"HalfVolume", {0.5f}, {0.5f}, 0.25f},
                                         LevelCase{"Muted", {0.8f}, {0.0f}, 0.0f},
                                         LevelCase{"TwoVoicesAdd", {0.25f, 0.5f}, {1.0f, 0.5f}, 0.5f},
                                         LevelCase{"ClipsAtOne", {0.75f, 0.75f}, {1.0f, 1.0f}, 1.0f},
                                         LevelCase{"ClipsAtMinusOne", {-0.9f, -0.5f}, {1.0f, 1.0f}, -1.0f},
                                         LevelCase{"OppositesCancel", {0.6f, -0.6f}, {1.0f, 1.0f}, 0.0f}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(Mixer, StereoClipsKeepTheirSidesAndMonoGoesToBoth) {
    Mixer m;
    m.start(AudioClip::fromSamples({0.5f, -0.25f, 0.5f, -0.25f}, 2, AudioClip::kSampleRate, "stereo"), 1.0f, false);
    m.start(level(2, 0.125f), 1.0f, false);
    // The mono level is added to both sides: 0.5 + 0.125 on the left, -0.25 + 0.125 on the right.
    EXPECT_THAT(mix(m, 2), testing::ElementsAre(0.625f, -0.125f, 0.625f, -0.125f));
}

TEST(Mixer, AVoiceEndsWithItsClipAndLeavesSilenceAfter) {
    Mixer m;
    Mixer::VoiceId id = m.start(level(3, 0.5f), 1.0f, false);
    EXPECT_THAT(mix(m, 5), testing::ElementsAre(0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0, 0, 0, 0));
    EXPECT_FALSE(m.alive(id));
    EXPECT_THAT(m.ended(), testing::ElementsAre(id));
    // ended() covers the latest advance only, so one more frame empties the list. Whoever needs
    // the ended ids must read them before advancing again.
    mix(m, 1);
    EXPECT_TRUE(m.ended().empty());
}

TEST(Mixer, AVoiceThatReachesItsEndExactlyHasEnded) {
    Mixer m;
    Mixer::VoiceId id = m.start(level(4, 0.5f), 1.0f, false);
    // A null output moves the voices on without writing samples. After three of four frames the
    // voice still lives; the fourth ends it at once, not on the following advance.
    m.advance(3, nullptr);
    EXPECT_TRUE(m.alive(id));
    EXPECT_EQ(m.position(id), 3);
    m.advance(1, nullptr);
    EXPECT_FALSE(m.alive(id));
}

TEST(Mixer, LoopingWrapsAroundWithinOneAdvance) {
    Mixer m;
    Mixer::VoiceId id = m.start(ramp(4), 1.0f, true);
    auto out = mix(m, 10);
    std::vector<float> left;
    for (std::size_t i = 0; i < out.size(); i += 2) left.push_back(out[i]);
    EXPECT_THAT(left, testing::ElementsAre(rampAt(0), rampAt(1), rampAt(2), rampAt(3), rampAt(0), rampAt(1), rampAt(2),
                                           rampAt(3), rampAt(0), rampAt(1)));
    // Ten frames through a clip of four are two whole passes and two frames more.
    EXPECT_EQ(m.position(id), 2);
    // Loop switched off: the voice plays to the end of this pass and stops.
    m.setLoop(id, false);
    mix(m, 10);
    EXPECT_FALSE(m.alive(id));
}

// The clip's 2200 samples last 4400 mixer frames, since the mixer runs at twice its rate. Twenty
// blocks of 735 make 14700 frames: three loops and 1500 frames, which is the position expected
// below. The peak is 16384 / 32768 = 0.5, halved by the gain to 0.25.
TEST(Mixer, AClipAtHalfTheRateLoopsOnItsWaveAtTheVoicesGain) {
    // As the game's sounds are held: 16-bit samples at 22050 Hz. 44 whole
    // periods of 441 Hz, so that the loop is seamless; mixed in frame-sized
    // blocks that do not divide the loop.
    constexpr double kPi = 3.14159265358979323846;
    std::vector<std::int16_t> pcm(2200);
    for (std::size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<std::int16_t>(
            std::lround(16384.0 * std::sin(2 * kPi * 441.0 * static_cast<double>(i) / 22050.0)));
    Mixer m;
    Mixer::VoiceId id = m.start(AudioClip::fromPcm16(pcm, 1, 22050, "tone"), 0.5f, true);
    std::vector<float> out;
    for (int block = 0; block < 20; ++block) {
        auto part = mix(m, 735);
        out.insert(out.end(), part.begin(), part.end());
    }
    EXPECT_TRUE(m.alive(id));
    EXPECT_EQ(m.position(id), (20 * 735) % 4400);
    for (std::size_t j = 0; j < out.size() / 2; ++j) {
        std::size_t inLoop = j % 4400;
        if (inLoop < 4 || inLoop > 4396) continue;  // the ends are not joined: no neighbour there
        float expected = 0.25f * static_cast<float>(std::sin(2 * kPi * 441.0 * static_cast<double>(j) / 44100.0));
        // An assertion, not an expectation, so that a wrong wave reports its first bad frame
        // instead of thousands.
        ASSERT_NEAR(out[2 * j], expected, 1e-3f) << j;
        ASSERT_EQ(out[2 * j], out[2 * j + 1]) << j;
    }
}

TEST(Mixer, PausedVoicesNeitherMoveNorSound) {
    Mixer m;
    Mixer::VoiceId id = m.start(ramp(100), 1.0f, false);
    m.advance(10, nullptr);
    m.setPaused(id, true);
    // These 50 frames would take the voice to 60 if pausing merely muted it; the position check
    // and the first sample after resuming both rule that out.
    for (float v : mix(m, 50)) EXPECT_EQ(v, 0.0f);
    EXPECT_EQ(m.position(id), 10);
    m.setPaused(id, false);
    EXPECT_FLOAT_EQ(mix(m, 1)[0], rampAt(10));
}

// Two mixers get the same voices and the same advances, one with a buffer and one without. The
// running totals of 7, 100, 300, 301 and 1036 frames end the first clip exactly on a block edge,
// wrap the looping 257-frame clip, and run past the end of the last.
TEST(Mixer, TimingIsTheSameWhetherSamplesAreMixedOrNot) {
    Mixer mixed, counted;
    std::vector<Mixer::VoiceId> a, b;
    for (std::size_t len : {100u, 257u, 1000u}) {
        a.push_back(mixed.start(ramp(len), 0.5f, len == 257));
        b.push_back(counted.start(ramp(len), 0.5f, len == 257));
    }
    for (std::size_t frames : {7u, 93u, 200u, 1u, 735u}) {
        mix(mixed, frames);
        counted.advance(frames, nullptr);
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(mixed.alive(a[i]), counted.alive(b[i]));
            EXPECT_EQ(mixed.position(a[i]), counted.position(b[i]));
        }
    }
}

TEST(Mixer, StoppedIdsStayDeadWhenTheirSlotIsReused) {
    Mixer m;
    Mixer::VoiceId first = m.start(level(10, 0.125f), 1.0f, false);
    m.stop(first);
    Mixer::VoiceId second = m.start(level(10, 0.125f), 1.0f, false);
    EXPECT_NE(first, second);
    EXPECT_FALSE(m.alive(first));
    m.setGain(first, 0.0f);  // an old id touches nothing
    m.stop(first);
    EXPECT_TRUE(m.alive(second));
    EXPECT_FLOAT_EQ(mix(m, 1)[0], 0.125f);
    // Starting a null clip yields id 0 rather than a voice.
    EXPECT_EQ(m.start(nullptr, 1.0f, false), 0u);
}

}  // namespace
