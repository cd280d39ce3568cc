// The game's own sounds in content/Sounds: one clip per sound id, each
// decodes, has a sensible length and level, and the music loops cleanly.

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/content/resources.h"
#include "tests/engine/audio/audio_test_support.h"
#include "tests/support/engine_test.h"

using namespace engine;

namespace {

// Both bounds are in seconds and inclusive, so a clip of exactly minSeconds or maxSeconds passes.
struct SoundCase {
    const char* id;
    double minSeconds, maxSeconds;
};

class ContentSounds : public testsupport::EngineTest, public testing::WithParamInterface<SoundCase> {};

TEST_P(ContentSounds, DecodeWithASensibleLengthAndLevel) {
    auto clip = Resources::load<AudioClip>(std::string("Sounds/") + GetParam().id);
    // A clip that did not load is null, so the test has to stop here before it is dereferenced;
    // the captured log texts say what went wrong.
    ASSERT_TRUE(clip) << testing::PrintToString(log().texts());
    EXPECT_GE(clip->length(), GetParam().minSeconds);
    EXPECT_LE(clip->length(), GetParam().maxSeconds);
    double sum = 0;
    float peak = 0;
    for (float s : audiotest::levels(*clip)) {
        sum += static_cast<double>(s) * static_cast<double>(s);
        peak = std::max(peak, std::fabs(s));
    }
    // Ten times the logarithm of the mean square is the RMS level in dB: a constant 0.1 has a mean
    // square of 0.01 and so gives -20 dB. Pure silence gives minus infinity and fails the lower
    // bound.
    double rmsDb = 10 * std::log10(sum / static_cast<double>(clip->samples().size()));
    EXPECT_LT(peak, 0.9f) << "closer than 1 dB to clipping";
    EXPECT_GT(rmsDb, -30.0) << "too quiet to hear over the music";
}

// The id doubles as the test's name, so each must be unique and hold just letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(EverySoundId, ContentSounds,
                         testing::Values(SoundCase{"BackgroundMusic_default", 20, 40},
                                         SoundCase{"SFX_ButtonClick", 0.02, 0.3},
                                         SoundCase{"SFX_LevelComplete", 0.5, 3}, SoundCase{"SFX_LevelFailed", 0.5, 3},
                                         SoundCase{"SFX_TaskComplete", 0.2, 2}, SoundCase{"SFX_correctAnswer", 0.2, 2},
                                         SoundCase{"SFX_wrongAnswer", 0.2, 2}, SoundCase{"audio_lvl2_01", 0.5, 5},
                                         SoundCase{"audio_lvl2_02", 0.5, 5}, SoundCase{"audio_lvl2_03", 0.5, 5}),
                         [](const auto& p) { return std::string(p.param.id); });

class Music : public testsupport::EngineTest {};

TEST_F(Music, LoopsWithoutASeam) {
    auto music = Resources::load<AudioClip>("Sounds/BackgroundMusic_default");
    ASSERT_TRUE(music);
    const auto s = audiotest::levels(*music);
    // The jump from the last sample back to the first is no bigger than the
    // steps the music takes anyway.
    std::vector<float> steps;
    for (std::size_t i = 1; i < s.size(); ++i) steps.push_back(std::fabs(s[i] - s[i - 1]));
    // Multiplying before dividing keeps the integer index useful: 1000 steps give 990. It stays
    // below size() as long as there is at least one step.
    std::size_t p99 = steps.size() * 99 / 100;
    std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(p99), steps.end());
    // Measured against the 99th percentile, not the largest step, so that one sharp transient in
    // the music cannot hide a click at the seam.
    EXPECT_LT(std::fabs(s.front() - s.back()), steps[p99]);
}

}  // namespace
