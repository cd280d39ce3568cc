/*
 * Checks how AudioClip turns WAV files, Ogg files and plain float samples into the 16-bit samples
 * it holds, what the Mixer makes of clips at other rates, and how the resource store loads them.
 * WAV input is built in memory, while the Ogg files come from the test data folder. Decoded
 * directly, a bad file throws a ContentError with a place and a reason. Through the store the same
 * kind of failure becomes a logged error and an empty result.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer.h"
#include "engine/audio/sound_source.h"
#include "engine/content/content_error.h"
#include "engine/content/resources.h"
#include "engine/content/template.h"
#include "tests/engine/audio/audio_test_support.h"
#include "tests/engine/audio/wav_bytes.h"
#include "tests/support/engine_test.h"

using namespace engine;
using namespace audiotest;
using testing::HasSubstr;

namespace {

std::string readDataFile(const std::string& name) {
    std::ifstream in(std::string(PL_AUDIO_TEST_DATA) + "/" + name, std::ios::binary);
    // Does not stop the test: a missing file is reported here by name, and the empty string then
    // fails in the decoder.
    EXPECT_TRUE(in) << "missing test file " << name;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Samples are interleaved, so the walk starts at the channel's index and moves on by the channel
// count: channel 1 of a stereo clip is samples 1, 3, 5 and so on. The index has to be below the
// clip's channel count.
float peak(const AudioClip& clip, int channel) {
    float p = 0;
    const auto s = levels(clip);
    for (std::size_t i = static_cast<std::size_t>(channel); i < s.size();
         i += static_cast<std::size_t>(clip.channels()))
        p = std::max(p, std::fabs(s[i]));
    return p;
}

// Every sample format we read, mono and stereo, at the mixer's rate so the
// values come out untouched.
struct FormatCase {
    const char* name;
    std::uint16_t format;
    int bits;
    bool extensible;
    // The largest error allowed in a level. It can be zero for the float formats because the test
    // levels are multiples of 1/8, which a 16-bit sample holds exactly.
    float tolerance;
};

class WavFormats : public testing::TestWithParam<std::tuple<FormatCase, int>> {};

TEST_P(WavFormats, DecodeToTheSameLevelsInEveryFormat) {
    auto [fc, channels] = GetParam();
    WavLayout layout{fc.format, fc.bits, channels, 44100, fc.extensible};
    // A few frames covering both ends of the range and both channels apart.
    std::vector<float> frames = {0.0f, 0.5f, -0.5f, 0.25f, -1.0f, 0.75f};
    std::vector<float> samples;
    // The second channel is minus half the first, so a frame of 0.5 becomes the pair 0.5, -0.25.
    // Swapped or merged channels would then give wrong levels.
    for (float f : frames)
        for (int c = 0; c < channels; ++c) samples.push_back(c == 0 ? f : -f * 0.5f);

    auto clip = AudioClip::decode(wav(layout, samples), "Sounds/test");
    ASSERT_EQ(clip->channels(), channels);
    ASSERT_EQ(clip->frames(), static_cast<std::int64_t>(frames.size()));
    EXPECT_EQ(clip->name(), "Sounds/test");
    const auto held = levels(*clip);
    for (std::size_t i = 0; i < samples.size(); ++i)
        EXPECT_NEAR(held[i], samples[i], fc.tolerance) << fc.name << " sample " << i;
}

INSTANTIATE_TEST_SUITE_P(AllFormats, WavFormats,
                         testing::Combine(testing::Values(FormatCase{"pcm8", 1, 8, false, 1.0f / 64},
                                                          FormatCase{"pcm16", 1, 16, false, 1.0f / 16384},
                                                          FormatCase{"pcm24", 1, 24, false, 1e-6f},
                                                          FormatCase{"pcm32", 1, 32, false, 1e-6f},
                                                          FormatCase{"float32", 3, 32, false, 0.0f},
                                                          FormatCase{"float64", 3, 64, false, 0.0f},
                                                          FormatCase{"extensible16", 1, 16, true, 1.0f / 16384},
                                                          FormatCase{"extensibleFloat", 3, 32, true, 0.0f}),
                                          testing::Values(1, 2)),
                         [](const auto& p) {
                             // Gives names such as pcm8Mono and pcm8Stereo; GoogleTest wants them
                             // unique and made of letters, digits and underscores.
                             return std::string(std::get<0>(p.param).name) +
                                    (std::get<1>(p.param) == 1 ? "Mono" : "Stereo");
                         });

TEST(WavDecoding, LengthIsInSecondsWhateverTheRate) {
    struct Case {
        std::uint32_t rate;
        std::size_t frames;
        double seconds;
    };
    // The first two cases last equally long at different rates: 66150 / 44100 and 33075 / 22050
    // are both 1.5 seconds. The last one is a clip of a single frame.
    for (Case c : {Case{44100, 66150, 1.5}, Case{22050, 33075, 1.5}, Case{48000, 24000, 0.5}, Case{8000, 8000, 1.0},
                   Case{11025, 1, 1.0 / 11025}}) {
        WavLayout layout;
        layout.rate = c.rate;
        auto clip = AudioClip::decode(wav(layout, constant(c.frames, 1, 0.25f)), "x");
        // The tolerance is one sample at the mixer's rate. The single frame at 11025 lasts four of
        // those, so even there a length of zero would fail.
        EXPECT_NEAR(clip->length(), c.seconds, 1.0 / AudioClip::kSampleRate) << c.rate;
        EXPECT_EQ(clip->sampleRate(), static_cast<int>(c.rate));
    }
}

// What the mixer makes of a whole clip, at its own rate: the left channel.
std::vector<float> played(const std::shared_ptr<const AudioClip>& clip) {
    Mixer m;
    m.start(clip, 1.0f, false);
    // Room for exactly the clip's length, with kChannels values to a frame. The voice has to be
    // finished when this much is mixed, which the check below relies on.
    std::vector<float> out(static_cast<std::size_t>(clip->mixerFrames()) * Mixer::kChannels);
    m.advance(static_cast<std::size_t>(clip->mixerFrames()), out.data());
    EXPECT_EQ(m.voiceCount(), 0u) << "over at its last frame";
    std::vector<float> left;
    for (std::size_t i = 0; i < out.size(); i += Mixer::kChannels) left.push_back(out[i]);
    return left;
}

TEST(WavDecoding, AClipKeepsItsRateAndPlaysAsTheSameWaveAtTheMixers) {
    // 22050 to 44100, as the game's files are: every other output sample is
    // an input sample, and the ones between stay on the sine.
    WavLayout layout;
    layout.rate = 22050;
    // 2205 frames at 22050 are a tenth of a second, and 441 Hz gives 50 samples to a cycle.
    auto in = sine(2205, 441, 22050, 0.5f);
    auto clip = AudioClip::decode(wav(layout, in), "x");
    ASSERT_EQ(clip->frames(), 2205);
    ASSERT_EQ(clip->sampleRate(), 22050);
    // Held as the file has them.
    for (std::size_t i = 0; i < in.size(); ++i)
        ASSERT_EQ(clip->samples()[i], std::lround(static_cast<double>(in[i]) * 32767)) << i;
    // Twice the rate takes twice the frames: 2205 * 44100 / 22050 = 4410. The clip itself still
    // reports 2205.
    EXPECT_EQ(clip->mixerFrames(), 4410);
    auto out = played(clip);
    auto expected = sine(4410, 441, 44100, 0.5f);
    ASSERT_EQ(out.size(), expected.size());
    // Four samples at each end are left out, where the wave starts or stops abruptly and a sample
    // in between lacks neighbours on one side.
    for (std::size_t i = 4; i + 4 < expected.size(); ++i) EXPECT_NEAR(out[i], expected[i], 2e-3f) << i;
}

TEST(WavDecoding, AClipAboveTheMixersRateLosesWhatTheMixerCannotHold) {
    WavLayout layout;
    layout.format = 3;
    layout.bits = 32;
    layout.rate = 96000;
    // The two clips differ in nothing but pitch, so a gap between their peaks comes from the
    // change of rate and not from decoding or level.
    auto low = AudioClip::decode(wav(layout, sine(9600, 500, 96000, 0.5f)), "low");
    auto high = AudioClip::decode(wav(layout, sine(9600, 40000, 96000, 0.5f)), "high");
    EXPECT_EQ(low->frames(), 9600);
    // 9600 * 44100 / 96000 = 4410, a tenth of a second at either rate.
    EXPECT_EQ(low->mixerFrames(), 4410);
    auto peakOf = [](const std::vector<float>& s) {
        float p = 0;
        for (float v : s) p = std::max(p, std::fabs(v));
        return p;
    };
    EXPECT_NEAR(peakOf(played(low)), 0.5f, 0.02f);
    // 40 kHz does not fit under 22 kHz: without the filter it would fold back
    // to 4.1 kHz at nearly full level.
    EXPECT_LT(peakOf(played(high)), 0.05f);
}

TEST(WavDecoding, SkipsOtherChunksAndTheirPadding) {
    WavLayout layout;
    // RIFF pads a chunk of odd length with one byte that its size does not count: "odd" declares 3
    // bytes and takes up 4. A reader that moves on by the declared size alone would look for the
    // next chunk one byte too early.
    std::string file = riff(chunk("LIST", "odd") + chunk("fmt ", fmtBody(layout)) + chunk("junk", std::string(5, 'x')) +
                            chunk("data", dataBody(layout, {0.5f, -0.5f})));
    auto clip = AudioClip::decode(file, "x");
    ASSERT_EQ(clip->frames(), 2);
    EXPECT_FLOAT_EQ(levels(*clip)[1], -0.5f);
}

TEST(WavDecoding, NonFiniteFloatSamplesBecomeSilence) {
    WavLayout layout;
    layout.format = 3;
    layout.bits = 32;
    auto clip = AudioClip::decode(wav(layout, {0.5f, std::nanf(""), INFINITY, -0.5f}), "x");
    // The bad samples are replaced and not removed, so the ones after them keep their place in
    // time.
    EXPECT_THAT(levels(*clip), testing::ElementsAre(0.5f, 0.0f, 0.0f, -0.5f));
}

// Bad files: each is refused with the place and the reason.
struct BadFile {
    const char* name;
    std::string bytes;
    // Compared in full with the error's pointer, so a change in where an error is reported fails
    // the test.
    const char* place;
    const char* reason;
};

// The places follow from the layout of the file. The RIFF header takes 12 bytes, so the first
// chunk starts at byte 12 and its body, after 8 bytes of chunk header, at 20. Within the fmt body
// the format is at 20, the channels at 22, the rate at 24 and the block align at 32. That body is
// 16 bytes long, so the next chunk starts at 36.
std::vector<BadFile> badFiles() {
    WavLayout mono;
    auto fmt = chunk("fmt ", fmtBody(mono));
    auto data = chunk("data", dataBody(mono, {0.1f, 0.2f}));
    // The data chunk has bytes in it, so the refusal has to come from the fmt fields and not from
    // missing samples.
    auto withFormat = [](std::uint16_t format, int bits, int channels, std::uint32_t rate) {
        WavLayout w{format, bits, channels, rate, false};
        return riff(chunk("fmt ", fmtBody(w)) + chunk("data", std::string(64, '\0')));
    };
    std::string badAlign = fmtBody(mono);
    // Byte 12 of the fmt body is the low byte of the block align, at 20 + 12 = 32 in the file.
    // Mono 16-bit samples need 2 there.
    badAlign[12] = 7;
    std::string cut = riff(fmt + data);
    // The data chunk declares two 16-bit samples, 4 bytes, and now 2 of them are left.
    cut.resize(cut.size() - 2);
    // The RIFF case gives its length of 12 because the size field contains zero bytes, at which a
    // plain C string would end.
    return {
        {"Empty", "", "byte 0", "not a WAV (RIFF/WAVE) or Ogg Vorbis file"},
        {"Text", "hello, this is not a sound", "byte 0", "not a WAV"},
        {"RiffButNotWave", std::string("RIFF\x04\0\0\0AVI ", 12), "byte 0", "not a WAV file"},
        {"NoFmt", riff(data), "byte 12", "the data chunk comes before the fmt chunk"},
        {"NoData", riff(fmt), "byte 36", "no data chunk"},
        {"NoChunksAtAll", riff(""), "byte 12", "no fmt chunk"},
        {"ShortFmt", riff(chunk("fmt ", std::string(10, '\0')) + data), "byte 20", "it needs 16"},
        {"Adpcm", withFormat(2, 4, 1, 44100), "byte 20", "format 2 with 4-bit samples is not supported"},
        {"TwelveBit", withFormat(1, 12, 1, 44100), "byte 20", "12-bit samples is not supported"},
        {"Float16", withFormat(3, 16, 1, 44100), "byte 20", "not supported"},
        {"ThreeChannels", withFormat(1, 16, 3, 44100), "byte 22", "3 channels; only mono and stereo"},
        {"RateZero", withFormat(1, 16, 1, 0), "byte 24", "sample rate 0 is outside"},
        {"BlockAlign", riff(chunk("fmt ", badAlign) + data), "byte 32", "block align 7 does not match"},
        {"CutShort", cut, "byte 36", "declares 4 bytes but only 2 follow"},
        {"NoSamples", riff(fmt + chunk("data", "")), "byte 36", "holds no samples"},
        {"OggHeaderOnly", "OggS garbage that is no stream", "byte 0", "decoder error"},
    };
}

class BadFiles : public testing::TestWithParam<BadFile> {};

TEST_P(BadFiles, AreRefusedWithPlaceAndReason) {
    // Another type of exception is not caught here and fails the test as well, so a bad file has
    // to end in a ContentError.
    try {
        AudioClip::decode(GetParam().bytes, "x");
        FAIL() << "decoded a bad file";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.pointer(), GetParam().place) << e.what();
        EXPECT_THAT(e.problem(), HasSubstr(GetParam().reason));
    }
}

INSTANTIATE_TEST_SUITE_P(Wav, BadFiles, testing::ValuesIn(badFiles()),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(OggDecoding, MonoFileAtAnotherRate) {
    auto clip = AudioClip::decode(readDataFile("tone_mono_22050.ogg"), "Sounds/tone");
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->sampleRate(), 22050);
    EXPECT_NEAR(clip->length(), 0.5, 1e-3);
    // Vorbis is lossy, so the peak may lie a tenth to either side of 0.5.
    EXPECT_NEAR(peak(*clip, 0), 0.5f, 0.05f);
}

TEST(OggDecoding, StereoKeepsItsChannelsApart) {
    auto clip = AudioClip::decode(readDataFile("tone_stereo_44100.ogg"), "Sounds/tone");
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_NEAR(clip->length(), 0.25, 1e-3);
    EXPECT_NEAR(peak(*clip, 0), 0.5f, 0.05f);
    // The right channel is nearly silent. Mixing the two together would put about 0.25 on both and
    // fail this check and the one before.
    EXPECT_LT(peak(*clip, 1), 0.02f);
}

TEST(OggDecoding, DamagedFilesNeverCrash) {
    // Cut short, and with bytes overwritten in the audio packets: either an
    // error or some sound, but never a crash.
    std::string good = readDataFile("tone_mono_22050.ogg");
    std::vector<std::string> damaged;
    for (std::size_t keep : {std::size_t{30}, std::size_t{200}, good.size() / 2, good.size() - 10})
        damaged.push_back(good.substr(0, keep));
    // Damages one spot per copy, at 100, 497, 894 and so on. The bound keeps all eight bytes
    // within the file.
    for (std::size_t at = 100; at + 8 < good.size(); at += 397) {
        std::string d = good;
        // XOR with a value other than zero is certain to change a byte, whereas a fixed value
        // could match what is already there.
        for (std::size_t i = 0; i < 8; ++i) d[at + i] = static_cast<char>(d[at + i] ^ 0x5a);
        damaged.push_back(d);
    }
    for (const std::string& d : damaged) {
        try {
            auto clip = AudioClip::decode(d, "x");
            // When decoding succeeds there has to be some sound; a clip without frames is not an
            // accepted outcome.
            EXPECT_GT(clip->frames(), 0);
        } catch (const ContentError& e) {
            EXPECT_FALSE(e.problem().empty());
        }
    }
}

TEST(ClipFromSamples, RefusesWhatNoClipCanHold) {
    // The three refusals in turn: no samples at all, three channels, and a sample rate of 10.
    EXPECT_THROW(AudioClip::fromSamples({}, 1, 44100, "x"), ContentError);
    EXPECT_THROW(AudioClip::fromSamples({0.1f, 0.2f, 0.3f}, 3, 44100, "x"), ContentError);
    EXPECT_THROW(AudioClip::fromSamples({0.1f}, 1, 10, "x"), ContentError);
    // A dangling half frame of stereo is dropped.
    EXPECT_EQ(AudioClip::fromSamples({0.1f, 0.2f, 0.3f}, 2, 44100, "x")->frames(), 1);
}

TEST(ClipFromSamples, HoldsLevelsAsSixteenBitSamples) {
    // Levels are scaled by 32768: 0.5 becomes 16384, and 1.0 would be 32768, which does not fit
    // and is held as 32767. NaN becomes 0, and 1e-6 is about 0.03 of a step and rounds to 0.
    auto clip = AudioClip::fromSamples({0.5f, -1.0f, 1.0f, 2.0f, -3.0f, std::nanf(""), 1e-6f}, 1, 44100, "x");
    // Full scale up is one step short of 1; beyond -1..1 is clipped, not wrapped.
    EXPECT_THAT(clip->samples(), testing::ElementsAre(16384, -32768, 32767, 32767, -32768, 0, 0));
}

// Through the resource store, as the game loads clips.
class ClipAssets : public testsupport::EngineTest {};

TEST_F(ClipAssets, LoadByResourcePathFromWavOrOgg) {
    // Files are added with their extension and loaded without it, so the store has to find the
    // .wav and the .ogg by itself.
    engine().resources().addFile("Sounds/beep.wav", constantWav(0.25));
    engine().resources().addFile("Sounds/tone.ogg", readDataFile("tone_mono_22050.ogg"));
    auto beep = Resources::load<AudioClip>("Sounds/beep");
    auto tone = Resources::load<AudioClip>("Sounds/tone");
    ASSERT_TRUE(beep);
    ASSERT_TRUE(tone);
    EXPECT_DOUBLE_EQ(beep->length(), 0.25);
    EXPECT_EQ(beep->name(), "Sounds/beep");
    EXPECT_NEAR(tone->length(), 0.5, 1e-3);
    EXPECT_TRUE(log().texts(LogLevel::Error).empty());
}

TEST_F(ClipAssets, BadOrMissingFileLogsFileAndReasonAndLoadsNothing) {
    // A header and a fmt chunk with nothing after them: 12 + 8 + 16 = 36, the place where the data
    // chunk should have started.
    engine().resources().addFile("Sounds/broken.wav", riff(chunk("fmt ", fmtBody(WavLayout{}))));
    EXPECT_FALSE(Resources::load<AudioClip>("Sounds/broken"));
    EXPECT_FALSE(Resources::load<AudioClip>("Sounds/absent"));
    // ElementsAre also fixes the count and the order, so each failed load logs exactly one error.
    EXPECT_THAT(log().texts(LogLevel::Error),
                testing::ElementsAre("(memory)/Sounds/broken.wav: byte 36: the file has no data chunk",
                                     HasSubstr("there is no audio clip 'Sounds/absent'")));
}

TEST_F(ClipAssets, TemplatesAuthorSoundSources) {
    engine().resources().addFile("Sounds/beep.wav", constantWav(0.25));
    engine().resources().addFile("Prefabs/Radio.json", R"({"name": "Radio", "components": [
        {"type": "SoundSource", "enabled": false, "fields": {"clip": "Sounds/beep", "volume": 0.5, "loop": true,
         "playOnAwake": false, "spatialBlend": 1}}]})");
    SceneObject* radio = Resources::store().instantiate("Prefabs/Radio");
    ASSERT_NE(radio, nullptr);
    auto* source = radio->getComponent<SoundSource>();
    ASSERT_NE(source, nullptr);
    // The path is the one written in the template, and the length read next shows that it was also
    // resolved to the clip itself.
    EXPECT_EQ(source->clip.path(), "Sounds/beep");
    EXPECT_DOUBLE_EQ(source->clip->length(), 0.25);
    EXPECT_FLOAT_EQ(source->volume, 0.5f);
    EXPECT_TRUE(source->loop);
    EXPECT_FALSE(source->playOnAwake);
    EXPECT_FLOAT_EQ(source->spatialBlend, 1.0f);
    EXPECT_FALSE(source->enabled());
}

TEST_F(ClipAssets, TemplateWithAMissingClipIsRefusedWithThePlace) {
    engine().resources().addFile("Prefabs/Radio.json", R"({"name": "Radio", "components": [
        {"type": "SoundSource", "fields": {"clip": "Sounds/none"}}]})");
    // The whole object is refused, rather than created with a silent source.
    EXPECT_EQ(Resources::store().instantiate("Prefabs/Radio"), nullptr);
    ASSERT_EQ(log().texts(LogLevel::Error).size(), 1u);
    // The single message has to name the file, the place inside it as a JSON pointer (first
    // component, its fields, clip) and the clip that was not found.
    EXPECT_THAT(log().texts(LogLevel::Error)[0],
                testing::AllOf(HasSubstr("Prefabs/Radio.json"), HasSubstr("/components/0/fields/clip"),
                               HasSubstr("there is no audio clip 'Sounds/none'")));
}

}  // namespace
