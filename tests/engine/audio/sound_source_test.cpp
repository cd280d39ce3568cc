/*
 * Plays sounds through SoundSource components inside a running engine and checks what comes out,
 * when, and what is reported about it. A test makes a source with a generated clip, calls its
 * playback methods, and steps the engine at a fixed frame rate, which moves the mixer's voices on.
 * Each start, pause, resume, stop and end becomes an AudioEvent that goes to the backend first and
 * then to the listeners; the recorder backend turns these into the text lines most tests compare.
 * Tests that need the actual samples call captureSamples() before anything plays.
 */
#include <gmock/gmock.h>

#include "engine/content/reflection.h"
#include "engine/content/resources.h"
#include "tests/engine/audio/audio_test_support.h"
#include "tests/engine/audio/wav_bytes.h"
#include "tools/alloc_counter/alloc_counter.h"

using namespace engine;
using namespace audiotest;
using testing::Each;
using testing::ElementsAre;
using testing::FloatEq;
using testing::HasSubstr;

namespace {

class SoundTiming : public AudioTest, public testing::WithParamInterface<double> {};

// The scale of 0.0 is the telling case: scaled time stands still, yet the clip must still end
// after 90 frames.
TEST_P(SoundTiming, AClipPlaysForItsLengthOfUnscaledTimeWhateverTheTimeScale) {
    engine().setTimeScale(GetParam());
    SoundSource& s = source(levelClip(1.5));
    s.play();
    EXPECT_TRUE(s.isPlaying());
    // 1.5 s at 60 frames a second.
    EXPECT_EQ(framesUntilSilent(s), 90);
    EXPECT_NEAR(engine().time().unscaledTime, 1.5, 1e-9);
    EXPECT_THAT(recorder->lines(), ElementsAre("start Sounds/tone once volume=1.00 at 0.000",
                                               "end Sounds/tone once volume=1.00 at 1.500"));
}

INSTANTIATE_TEST_SUITE_P(TimeScales, SoundTiming, testing::Values(1.0, 0.5, 0.0, 2.0));

// Waits from the moment a sound starts, as the game's throw-away players do.
class Waiter : public Component {
  public:
    // Must be set before a routine resumes, because waitUnscaled() dereferences it after the wait.
    SoundSource* source = nullptr;
    std::vector<std::string> seen;
    // Notes the frame on which the wait ended together with the source's state at that moment, so
    // a test sees the order of audio and routines within a frame.
    Routine waitUnscaled(double seconds) {
        co_await wait::unscaledSeconds(seconds);
        seen.push_back(std::to_string(engine().time().frameCount) + (source->isPlaying() ? " playing" : " silent"));
    }
};

// Counting starts at frame 3. A wait of 89 frames resumes on frame 92 and one of 1.5 s, or 90
// frames, on frame 93. The clip's end must already be visible to routines resuming on that same
// frame; otherwise code that waits for the clip length would find its sound still playing.
TEST_F(AudioTest, ARoutineWaitingTheClipLengthFindsItEndedAndOneFrameLessStillPlaying) {
    step(3);
    SoundSource& s = source(levelClip(1.5));
    auto* w = s.object().addComponent<Waiter>();
    w->source = &s;
    s.play();
    w->startRoutine(w->waitUnscaled(89.0 / 60.0));
    w->startRoutine(w->waitUnscaled(1.5));
    step(95);
    EXPECT_THAT(w->seen, ElementsAre("92 playing", "93 silent"));
}

// time() follows the own clip's voice: it returns to zero on a restart and reads zero once nothing
// plays.
TEST_F(AudioTest, TimeTellsTheOwnClipsPosition) {
    SoundSource& s = source(levelClip(2.0));
    EXPECT_FLOAT_EQ(s.time(), 0.0f);
    s.play();
    advance(0.5);
    EXPECT_FLOAT_EQ(s.time(), 0.5f);
    s.play();  // from the start again
    EXPECT_FLOAT_EQ(s.time(), 0.0f);
    advance(0.25);
    EXPECT_FLOAT_EQ(s.time(), 0.25f);
    s.stop();
    EXPECT_FLOAT_EQ(s.time(), 0.0f);
    EXPECT_FALSE(s.isPlaying());
}

// Each playOneShot() gets a voice of its own, so the same clip can overlap itself. In the shared
// half second the levels add up: 0.25 + 0.25 * 0.5 = 0.375. The source counts as playing until the
// later one-shot ends.
TEST_F(AudioTest, OneShotsOverlapOnOneSourceAndMixTogether) {
    captureSamples();
    SoundSource& s = source();
    auto a = levelClip(1.0, 0.25f, "Sounds/a");
    s.playOneShot(a);
    advance(0.5);
    s.playOneShot(a, 0.5f);
    EXPECT_EQ(audio().mixer().voiceCount(), 2u);
    EXPECT_EQ(framesUntilSilent(s), 60);  // until the second one ends at 1.5 s
    EXPECT_THAT(left(0.0, 0.5), Each(FloatEq(0.25f)));
    EXPECT_THAT(left(0.5, 1.0), Each(FloatEq(0.375f)));
    EXPECT_THAT(left(1.0, 1.5), Each(FloatEq(0.125f)));
    EXPECT_THAT(
        recorder->lines(),
        ElementsAre("start Sounds/a one-shot volume=1.00 at 0.000", "start Sounds/a one-shot volume=0.50 at 0.500",
                    "end Sounds/a one-shot volume=1.00 at 1.000", "end Sounds/a one-shot volume=0.50 at 1.500"));
}

// A second play() replaces the own clip's voice, which is reported as a stop followed by a start
// at the same time. One-shots are separate voices and are left alone.
TEST_F(AudioTest, OneShotsCarryOnWhenTheOwnClipRestarts) {
    SoundSource& s = source(levelClip(1.0, 0.5f, "Sounds/own"));
    s.play();
    s.playOneShot(levelClip(1.0, 0.5f, "Sounds/shot"));
    advance(0.5);
    s.play();
    advance(0.5);
    // The one-shot ended at 1.0; the restarted own clip plays until 1.5.
    EXPECT_TRUE(s.isPlaying());
    // The position is counted from the restart at 0.5 s, not from the first play().
    EXPECT_FLOAT_EQ(s.time(), 0.5f);
    EXPECT_THAT(recorder->lines(),
                ElementsAre(HasSubstr("start Sounds/own once"), HasSubstr("start Sounds/shot one-shot"),
                            "stop Sounds/own once volume=1.00 at 0.500", "start Sounds/own once volume=1.00 at 0.500",
                            "end Sounds/shot one-shot volume=1.00 at 1.000"));
}

TEST_F(AudioTest, ALoopingClipPlaysOnUntilLoopIsSwitchedOff) {
    SoundSource& s = source(levelClip(0.5, 0.5f, "Sounds/loop"));
    s.loop = true;
    s.play();
    advance(1.75);
    EXPECT_TRUE(s.isPlaying());
    // 1.75 s is three passes of 0.5 s and a quarter second of the fourth.
    EXPECT_NEAR(s.time(), 0.25f, 1e-4f);
    // Read live: the clip finishes its current pass and ends.
    s.loop = false;
    // The remaining 0.25 s of the pass is 15 frames. The end event says "once" because the mode is
    // told as it stands at the event, not as it was at the start.
    EXPECT_EQ(framesUntilSilent(s), 15);
    EXPECT_THAT(recorder->lines(), ElementsAre("start Sounds/loop loop volume=1.00 at 0.000",
                                               "end Sounds/loop once volume=1.00 at 2.000"));
}

// Pausing acts on the whole source, its one-shots included, and reports the own clip first even
// though the one-shot began earlier. The paused voices stay in the mixer, so voiceCount() remains
// 2 while isPlaying() is false.
TEST_F(AudioTest, PauseHoldsThePositionAndUnPauseCarriesOn) {
    SoundSource& s = source(levelClip(1.0));
    s.playOneShot(levelClip(0.5, 0.5f, "Sounds/shot"));
    s.play();
    advance(0.25);
    s.pause();
    EXPECT_FALSE(s.isPlaying());
    advance(1.0);
    EXPECT_FLOAT_EQ(s.time(), 0.25f);
    EXPECT_EQ(audio().mixer().voiceCount(), 2u);
    s.unPause();
    EXPECT_TRUE(s.isPlaying());
    // The rest of the own clip, 0.75 s; the one-shot had 0.25 s left.
    EXPECT_EQ(framesUntilSilent(s), 45);
    EXPECT_THAT(
        recorder->lines(),
        ElementsAre(HasSubstr("start Sounds/shot"), HasSubstr("start Sounds/tone"),
                    "pause Sounds/tone once volume=1.00 at 0.250", "pause Sounds/shot one-shot volume=1.00 at 0.250",
                    "resume Sounds/tone once volume=1.00 at 1.250", "resume Sounds/shot one-shot volume=1.00 at 1.250",
                    "end Sounds/shot one-shot volume=1.00 at 1.500", "end Sounds/tone once volume=1.00 at 2.000"));
}

// play() does not resume a paused clip; that is what unPause() is for. The full 60 frames show
// that the old position was dropped.
TEST_F(AudioTest, PlayAfterPauseStartsAgainFromTheBeginning) {
    SoundSource& s = source(levelClip(1.0));
    s.play();
    advance(0.5);
    s.pause();
    s.play();
    EXPECT_TRUE(s.isPlaying());
    EXPECT_FLOAT_EQ(s.time(), 0.0f);
    EXPECT_EQ(framesUntilSilent(s), 60);
}

// A new volume reaches a voice that is already playing. It is held between 0 and 1: 3.0 plays the
// 0.5 clip at 0.5, and -1.0 gives silence rather than an inverted wave.
TEST_F(AudioTest, VolumeIsReadLiveAndClamped) {
    captureSamples();
    SoundSource& s = source(levelClip(2.0, 0.5f));
    s.play();
    advance(0.5);
    s.volume = 0.5f;
    advance(0.5);
    s.volume = 3.0f;
    advance(0.5);
    s.volume = -1.0f;
    advance(0.5);
    EXPECT_THAT(left(0.0, 0.5), Each(FloatEq(0.5f)));
    EXPECT_THAT(left(0.5, 1.0), Each(FloatEq(0.25f)));
    EXPECT_THAT(left(1.0, 1.5), Each(FloatEq(0.5f)));
    EXPECT_THAT(left(1.5, 2.0), Each(FloatEq(0.0f)));
}

// Play-on-awake: the own clip starts whenever the source becomes enabled on
// an active object.
TEST_F(AudioTest, PlayOnAwakeStartsWhenTheObjectIsActivated) {
    SceneObject& o = engine().createObject("Radio");
    // The object is made inactive first, so that adding the component does not start it before the
    // clip is assigned. playOnAwake is on unless it is switched off.
    o.setActive(false);
    auto* s = o.addComponent<SoundSource>();
    s->clip = levelClip(1.0);
    step();
    EXPECT_FALSE(s->isPlaying());
    o.setActive(true);
    // No step lies between activation and this check: the start happens within setActive().
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioTest, PlayOnAwakeWaitsForTheComponentToBeEnabled) {
    SceneObject& o = engine().createObject("Radio");
    o.setActive(false);
    auto* s = o.addComponent<SoundSource>();
    s->clip = levelClip(1.0);
    s->setEnabled(false);
    // Activating the object is not enough while the component itself is disabled; both must be on,
    // and whichever comes last triggers the start.
    o.setActive(true);
    EXPECT_FALSE(s->isPlaying());
    s->setEnabled(true);
    EXPECT_TRUE(s->isPlaying());
    // Disabled and enabled again: it starts from the beginning.
    advance(0.5);
    s->setEnabled(false);
    s->setEnabled(true);
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioTest, PlayOnAwakeOffStartsNothing) {
    SceneObject& o = engine().createObject("Radio");
    o.setActive(false);
    auto* s = o.addComponent<SoundSource>();
    s->clip = levelClip(1.0);
    // This has to be set before the activation below, which is the moment the flag matters.
    s->playOnAwake = false;
    o.setActive(true);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(recorder->events().empty());
}

// The fields from the template must be in place before the new source becomes active. The start
// event proves it: it already carries the clip, the loop mode and the volume of 0.25.
TEST_F(AudioTest, PlayOnAwakeFromATemplate) {
    engine().resources().addFile("Sounds/hum.wav", constantWav(1.0));
    engine().resources().addFile("Prefabs/Hum.json", R"({"name": "Hum", "components": [
        {"type": "SoundSource", "fields": {"clip": "Sounds/hum", "loop": true, "volume": 0.25}}]})");
    SceneObject* hum = Resources::store().instantiate("Prefabs/Hum");
    ASSERT_NE(hum, nullptr);
    EXPECT_TRUE(hum->getComponent<SoundSource>()->isPlaying());
    EXPECT_THAT(recorder->lines(), ElementsAre("start Sounds/hum loop volume=0.25 at 0.000"));
}

// Everything that takes a source out of play silences it: its own clip and
// its one-shots.
struct Silencer {
    const char* name;
    // A plain function pointer, so the lambdas in the table below cannot capture; they reach what
    // they need through the engine and the source.
    void (*apply)(Engine&, SoundSource&);
};

class Silencing : public AudioTest, public testing::WithParamInterface<Silencer> {};

// The clips last 5 s, far longer than the test runs, so a voice that disappears was silenced and
// did not simply end.
TEST_P(Silencing, StopsEverySoundOfTheSource) {
    SceneObject& parent = engine().createObject("Room");
    SoundSource& s = source(levelClip(5.0, 0.5f, "Sounds/own"), "Radio");
    // The cases that act on the parent go through s.object().parent(), so it must be set for them.
    s.object().setParent(&parent);
    s.loop = true;
    s.play();
    s.playOneShot(levelClip(5.0, 0.5f, "Sounds/shot"));
    advance(0.5);
    GetParam().apply(engine(), s);
    // Some of the cases destroy the source, so nothing after this step may touch s. The checks
    // read just the mixer and the recorder.
    step();
    EXPECT_EQ(audio().mixer().voiceCount(), 0u);
    EXPECT_THAT(recorder->lines(), ElementsAre(HasSubstr("start Sounds/own"), HasSubstr("start Sounds/shot"),
                                               HasSubstr("stop Sounds/own loop"), HasSubstr("stop Sounds/shot")));
    // Event 2 is the first stop, after the two starts. It still names the source, even where the
    // source or its object was destroyed.
    EXPECT_EQ(recorder->events()[2].source, "Radio");
}

INSTANTIATE_TEST_SUITE_P(
    Ways, Silencing,
    testing::Values(Silencer{"DisableComponent", [](Engine&, SoundSource& s) { s.setEnabled(false); }},
                    Silencer{"DeactivateObject", [](Engine&, SoundSource& s) { s.object().setActive(false); }},
                    Silencer{"DeactivateParent",
                             [](Engine&, SoundSource& s) { s.object().parent()->setActive(false); }},
                    Silencer{"DestroyComponent", [](Engine& e, SoundSource& s) { e.destroy(s); }},
                    Silencer{"DestroyObject", [](Engine& e, SoundSource& s) { e.destroy(s.object()); }},
                    Silencer{"DestroyParent", [](Engine& e, SoundSource& s) { e.destroy(*s.object().parent()); }},
                    Silencer{"Stop", [](Engine&, SoundSource& s) { s.stop(); }}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(AudioTest, ASourceOutOfPlayRefusesToPlayWithAWarning) {
    SoundSource& s = source(levelClip(1.0));
    s.setEnabled(false);
    s.play();
    // Given a real clip, so that the refusal can only come from the disabled source and not from a
    // missing clip.
    s.playOneShot(s.clip);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(recorder->events().empty());
    EXPECT_EQ(log().countContaining("disabled or its object is inactive; play() did nothing"), 1);
    EXPECT_EQ(log().countContaining("disabled or its object is inactive; playOneShot() did nothing"), 1);
}

// An unset clip is no error to the caller: both methods return normally, start no voice and leave
// one warning each.
TEST_F(AudioTest, PlayWithoutAClipWarnsAndPlaysNothing) {
    SoundSource& s = source();
    s.play();
    s.playOneShot({});
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(audio().mixer().voiceCount(), 0u);
    EXPECT_EQ(log().countContaining("has no clip; play() did nothing"), 1);
    EXPECT_EQ(log().countContaining("was given no clip"), 1);
}

// The notice is given once for all three sources, not once per source, so a scene full of
// positional sounds does not flood the log. Each of them still gets a voice.
TEST_F(AudioTest, PositionalSoundIsPlayedFlatAndSaidSoOnce) {
    for (int i = 0; i < 3; ++i) {
        SoundSource& s = source(levelClip(0.1));
        s.spatialBlend = 1;
        s.play();
    }
    EXPECT_EQ(audio().mixer().voiceCount(), 3u);
    EXPECT_EQ(log().countContaining("Positional sound is not supported"), 1);
}

// The calls build on each other: pause needs the voice that play started, and unPause needs the
// pause.
TEST_F(AudioTest, ContentCallsThePlaybackMethodsByName) {
    SoundSource& s = source(levelClip(1.0));
    const ComponentType* type = TypeRegistry::instance().component("SoundSource");
    ASSERT_NE(type, nullptr);
    type->findMethod("play")->invoke(static_cast<Component*>(&s), {});
    EXPECT_TRUE(s.isPlaying());
    type->findMethod("pause")->invoke(static_cast<Component*>(&s), {});
    EXPECT_FALSE(s.isPlaying());
    type->findMethod("unPause")->invoke(static_cast<Component*>(&s), {});
    EXPECT_TRUE(s.isPlaying());
    type->findMethod("stop")->invoke(static_cast<Component*>(&s), {});
    // The voice count is checked here because isPlaying() would also be false for a source that is
    // merely paused.
    EXPECT_EQ(audio().mixer().voiceCount(), 0u);
}

// A one-shot's reported volume is its own times the source's: 0.8 * 0.5 = 0.40. The unpause and
// the stop happen without a step in between, so both carry the time 1.250 and keep the order of
// the calls.
TEST_F(AudioTest, RecorderTellsEveryEventWithClipModeVolumeAndTime) {
    SoundSource& music = source(levelClip(10.0, 0.5f, "Sounds/music"), "Music");
    music.volume = 0.5f;
    music.loop = true;
    music.play();
    advance(0.5);
    music.playOneShot(levelClip(0.1, 0.5f, "Sounds/click"), 0.8f);
    advance(0.5);
    music.pause();
    advance(0.25);
    music.unPause();
    music.stop();
    EXPECT_THAT(
        recorder->lines(),
        ElementsAre("start Sounds/music loop volume=0.50 at 0.000", "start Sounds/click one-shot volume=0.40 at 0.500",
                    "end Sounds/click one-shot volume=0.40 at 0.600", "pause Sounds/music loop volume=0.50 at 1.000",
                    "resume Sounds/music loop volume=0.50 at 1.250", "stop Sounds/music loop volume=0.50 at 1.250"));
    const AudioEvent& pause = recorder->events()[3];
    EXPECT_EQ(pause.source, "Music");
    // The position is in seconds within the clip, here equal to the clock because the music began
    // at zero and has not yet wrapped.
    EXPECT_NEAR(pause.position, 1.0, 1e-9);
    EXPECT_FALSE(pause.oneShot);
}

TEST_F(AudioTest, ListenersHearEveryEventAfterTheBackend) {
    std::vector<std::string> heard;
    auto id = audio().addListener([&](const AudioEvent& e) { heard.push_back(describe(e)); });
    SoundSource& s = source(levelClip(0.1));
    s.play();
    advance(0.2);
    // After the removal the second play() reaches the backend alone, which is why the recorder
    // counts three events and the listener two.
    audio().removeListener(id);
    s.play();
    EXPECT_THAT(
        heard, ElementsAre("start Sounds/tone once volume=1.00 at 0.000", "end Sounds/tone once volume=1.00 at 0.100"));
    EXPECT_EQ(recorder->events().size(), 3u);
}

// A listener that plays the next sound when one ends, and one after it: the
// inner start is told in full, and the outer end reaches the later listener
// as it was.
TEST_F(AudioTest, AListenerMayStartASoundWhileAnEventIsTold) {
    SoundSource& s = source(levelClip(0.1, 0.5f, "Sounds/first_of_the_playlist"));
    auto next = levelClip(0.1, 0.5f, "Sounds/second_of_the_playlist");
    std::vector<std::string> later;
    auto playlist = audio().addListener([&](const AudioEvent& e) {
        if (e.kind == AudioEvent::Kind::End && e.clip == "Sounds/first_of_the_playlist") s.playOneShot(next);
    });
    // Added after the playlist listener on purpose. The playlist's start is told from inside its
    // handling of the end event, so this later listener hears the second start before the end that
    // caused it.
    auto trace = audio().addListener([&](const AudioEvent& e) { later.push_back(describe(e)); });
    s.play();
    advance(0.25);
    EXPECT_THAT(later, ElementsAre("start Sounds/first_of_the_playlist once volume=1.00 at 0.000",
                                   "start Sounds/second_of_the_playlist one-shot volume=1.00 at 0.100",
                                   "end Sounds/first_of_the_playlist once volume=1.00 at 0.100",
                                   "end Sounds/second_of_the_playlist one-shot volume=1.00 at 0.200"));
    // The backend hears each event before the listeners: the first's end, then the second's start.
    EXPECT_THAT(recorder->lines(), ElementsAre(later[0], later[2], later[1], later[3]));
    // Both lambdas refer to local variables of this test, so they must be gone before it returns;
    // the engine lives on into shutdown and could still tell them events.
    audio().removeListener(playlist);
    audio().removeListener(trace);
}

// Takes the mix as an output device would, keeping only how loud it was.
class MixSink final : public AudioBackend {
  public:
    const char* name() const override { return "sink"; }
    bool wantsSamples() const override { return true; }
    void submit(const float* samples, std::size_t frames) override {
        // Samples are interleaved stereo, hence two values per frame.
        for (std::size_t i = 0; i < frames * 2; ++i) loudness += std::fabs(samples[i]);
    }
    // A running sum over the sink's whole life that is not reset, so only "greater than zero" says
    // anything.
    float loudness = 0;
};

// The game plays a sound at a tap or a bubble over its music: once as many
// have played together as the scene needs, a sound starting, mixing and
// ending allocates nothing, listeners and all.
TEST_F(AudioTest, SoundsStartAndEndWithoutAllocatingOnceWarmedUp) {
    int heard = 0;
    // Removed at the end: the music's stop at shutdown must not reach `heard`.
    auto counter = audio().addListener([&heard](const AudioEvent&) { ++heard; });
    SoundSource& music = source(levelClip(10.0, 0.2f, "Sounds/BackgroundMusic_default"), "Music");
    music.loop = true;
    music.play();
    SoundSource& sfx = source({}, "Speaker of the harbour scene");
    auto click = levelClip(0.05, 0.5f, "Sounds/SFX_ButtonClick");
    auto chime = levelClip(0.1, 0.5f, "Sounds/SFX_TaskComplete");
    // Eight frames are about 0.133 s, longer than both clips, so each round ends with its voices
    // finished. A round therefore tells four events, two starts and two ends, and leaves the same
    // state for the next.
    auto round = [&] {
        sfx.playOneShot(chime);
        sfx.playOneShot(click);
        step(8);
    };
    // The first pass has no output backend and only keeps time; the second really mixes. Both must
    // be free of allocations.
    for (bool mixed : {false, true}) {
        MixSink* sink = nullptr;
        if (mixed)
            sink = &audio().useBackend<MixSink>();
        else
            audio().setBackend(nullptr);
        // Comes after the change of backend, so that buffers and lists first needed in this mode
        // grow before the counting starts.
        round();  // warms up
        int before = heard;
        // The variable may share the namespace's name: a name before :: is looked up among
        // namespaces and types, so allocations::total() still finds the function here and below.
        std::uint64_t allocations = allocations::total();
        round();
        round();
        EXPECT_EQ(allocations::total() - allocations, 0u) << (mixed ? "mixed" : "timed only");
        // Two rounds of four events. The looping music adds none of its own.
        EXPECT_EQ(heard - before, 8);
        if (sink) {
            EXPECT_GT(sink->loudness, 0.0f);
        }
    }
    audio().removeListener(counter);
}

// Voices belong to the mixer and not to the backend, so replacing the backend keeps their
// positions. A null pointer selects a backend called "null", and the remaining half second still
// takes 30 frames.
TEST_F(AudioTest, VoicesCarryOnWhenTheBackendChanges) {
    SoundSource& s = source(levelClip(1.0));
    s.play();
    advance(0.5);
    audio().setBackend(nullptr);
    EXPECT_STREQ(audio().backend().name(), "null");
    EXPECT_EQ(framesUntilSilent(s), 30);
}

}  // namespace

namespace {

TEST_F(AudioTest, FramesThatAreNotAWholeNumberOfSamplesLoseNoTime) {
    // 144 Hz: 306.25 samples a frame.
    auto config = testsupport::testConfig(log_);
    config.clock = std::make_unique<FixedClock>(1.0 / 144.0);
    // Comes before the source is made, because components belong to the engine that is replaced
    // here.
    restartEngine(std::move(config));
    SoundSource& s = source(levelClip(1.0));
    s.play();
    step(3);
    EXPECT_EQ(audio().framesAdvanced(), 919);  // 918.75, rounded
    // 3 + 141 = 144 frames make exactly one second. If the fraction were dropped each frame, 144
    // frames would advance only 144 * 306 = 44064 samples, 36 short of the clip's end, and the
    // sound would last a frame too long.
    EXPECT_EQ(framesUntilSilent(s), 141);
    EXPECT_EQ(audio().framesAdvanced(), 44100);
}

}  // namespace
