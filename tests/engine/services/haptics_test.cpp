/*
 * Pins the numbers and names of the haptic kinds, and follows requests to a desktop backend that
 * cannot vibrate and logs this once. A recorder placed in front of that backend keeps the requests
 * and still hands them on, so both sides can be checked.
 */
#include <gmock/gmock.h>

#include "engine/content/reflection.h"
#include "engine/services/haptics.h"
#include "engine/services/recorders.h"
#include "engine/services/services.h"
#include "tests/support/engine_test.h"

using namespace engine;
using ::testing::ElementsAre;

namespace {

using HapticsTest = testsupport::EngineTest;

// Content and stored settings name kinds by value and by name: both are fixed.
TEST_F(HapticsTest, KindsKeepTheirValuesAndNames) {
    const char* names[] = {"Selection",   "Success",      "Warning",     "Failure",
                           "LightImpact", "MediumImpact", "HeavyImpact", "None"};
    const EnumType* reflected = TypeRegistry::instance().enumeration(typeid(HapticKind));
    ASSERT_NE(reflected, nullptr);
    // Fails when a kind is added without extending the table above.
    ASSERT_EQ(reflected->values.size(), 8u);
    // The position in names is the expected value, so Success must be 1 in the enum, in toString
    // and in the reflected table.
    for (int value = 0; value < 8; ++value) {
        SCOPED_TRACE(names[value]);
        EXPECT_STREQ(toString(static_cast<HapticKind>(value)), names[value]);
        const std::int64_t* byName = reflected->find(names[value]);
        ASSERT_NE(byName, nullptr);
        EXPECT_EQ(*byName, value);
    }
}

TEST_F(HapticsTest, DesktopBackendSaysOnceThatItCannotVibrate) {
    auto haptics = makeLocalHaptics();
    // None must stay silent and must not use up the single message, which Success brings out
    // below.
    haptics->play({HapticKind::None});
    EXPECT_EQ(log().countContaining("Haptics are not available"), 0) << "None asks for nothing";
    for (int i = 0; i < 5; ++i) haptics->play({HapticKind::Success, true});
    haptics->play({HapticKind::HeavyImpact});
    EXPECT_EQ(log().countContaining("Haptics are not available"), 1);
    EXPECT_TRUE(log().texts(LogLevel::Error).empty());
}

TEST_F(HapticsTest, RecorderKeepsRequestsInOrderAndPassesThemOn) {
    // use() installs the recorder as the engine's haptics service, so the calls through
    // Services::current() below reach it.
    auto& recorder = Services::of(engine()).use<HapticsRecorder>(makeLocalHaptics());
    Services::current().haptics().play({HapticKind::Selection});
    Services::current().haptics().play({HapticKind::Warning, true});
    Services::current().haptics().play({HapticKind::None});
    EXPECT_THAT(recorder.kinds(), ElementsAre(HapticKind::Selection, HapticKind::Warning, HapticKind::None));
    EXPECT_THAT(recorder.requests(),
                ElementsAre(HapticRequest{HapticKind::Selection, false}, HapticRequest{HapticKind::Warning, true},
                            HapticRequest{HapticKind::None, false}));
    EXPECT_EQ(log().countContaining("Haptics are not available"), 1) << "the desktop backend behind it ran";
}

}  // namespace
