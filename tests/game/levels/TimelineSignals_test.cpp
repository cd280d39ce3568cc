/*
 * Checks that marker and animator parameters are matched by kind. One test wraps the markers of a
 * small clip in emitters that read a sound or a number; the other sets Animator parameters by
 * name. Both also feed in a value of the wrong kind, which must read as no sound or zero, or leave
 * the earlier value alone.
 */
#include <gmock/gmock.h>

#include "engine/content/resources.h"
#include "engine/fx/animator.h"
#include "game/levels/AnimationController_wrapper.h"
#include "game/levels/ParameterizedEmitter.h"
#include "tests/support/engine_test.h"
#include "tests/support/timeline_test_asset.h"

using namespace engine;

namespace {

class TimelineSignalsTest : public testsupport::EngineTest {};

TEST_F(TimelineSignalsTest, TypedMarkersTakeTheirParameterOnlyWhenItIsOfTheirKind) {
    // A marker is a time, a signal and perhaps a parameter. The checks index them in this order:
    // m[0] a known sound, m[1] a number, m[2] an unknown sound, m[3] no parameter.
    auto clip = makeTimelineAsset(engine(), "Timelines/t/marks", R"({"duration": 4, "markers": [
        [1, "speak", "audio_lvl2_01"], [2, "pull", 3], [3, "speak", "no_such_sound"], [3.5, "plain"]]})");
    ASSERT_TRUE(clip);
    const auto& m = clip->markers();
    SignalEmmiterWithSoundData voice(m[0]);
    EXPECT_EQ(voice.signal, "speak");
    EXPECT_EQ(voice.time, 1);
    EXPECT_TRUE(voice.namesASound());
    EXPECT_EQ(voice.parameter, EAudio::audio_lvl2_01);
    EXPECT_EQ(SignalEmmiterWithInt(m[1]).parameter, 3);
    EXPECT_FALSE(SignalEmmiterWithSoundData(m[2]).namesASound());
    EXPECT_FALSE(SignalEmmiterWithSoundData(m[1]).namesASound()) << "a number is not a sound id";
    EXPECT_EQ(SignalEmmiterWithInt(m[0]).parameter, 0) << "a sound id is not a number";
    // A missing parameter reads as 0, just like one of the wrong kind.
    EXPECT_EQ(SignalEmmiterWithInt(m[3]).parameter, 0);
}

TEST_F(TimelineSignalsTest, TheAnimatorWrapperSetsEachKindOfParameterByName) {
    engine().resources().addFile("Prefabs/Ana.json", R"({"name": "Ana", "components": [{"type": "Animator",
        "fields": {"parameters": [{"name": "mood", "kind": "Int"}, {"name": "speed", "kind": "Float"},
                                  {"name": "happy", "kind": "Bool"}, {"name": "wave", "kind": "Trigger"}]}}]})");
    Animator& anim = *Resources::store().instantiate("Prefabs/Ana")->getComponent<Animator>();
    // The C++ type of the value has to match the declared kind, so the f in 1.5f matters.
    Generic::AnimationController_wrapper::PlayAnim(anim, "mood", 2);
    Generic::AnimationController_wrapper::PlayAnim(anim, "speed", 1.5f);
    Generic::AnimationController_wrapper::PlayAnim(anim, "happy", true);
    Generic::AnimationController_wrapper::PlayAnim(anim, "wave");
    EXPECT_EQ(anim.getInteger("mood"), 2);
    EXPECT_EQ(anim.getFloat("speed"), 1.5f);
    EXPECT_TRUE(anim.getBool("happy"));
    EXPECT_TRUE(anim.isTriggerSet("wave"));
    Generic::AnimationController_wrapper::PlayAnim(anim, "speed", 3);  // an int for a float: refused
    EXPECT_EQ(anim.getFloat("speed"), 1.5f);
}

}  // namespace
