// The mouse-as-finger rule every platform's input goes through.

#include <gmock/gmock.h>

#include "engine/platform/desktop/mouse_pinch.h"
#include "engine/platform/mouse_as_touch.h"

using namespace engine;
using K = PointerEvent::Kind;

namespace {

// The last two fields are what the event must look like afterwards; kind and position have no
// expected values because they must come through unchanged.
struct RuleCase {
    const char* name;
    PointerEvent in;
    bool touch;
    std::int64_t id;
};

class MouseAsTouch : public testing::TestWithParam<RuleCase> {};

TEST_P(MouseAsTouch, OnlyTheLeftButtonBecomesAFinger) {
    const PointerEvent out = mouseAsTouch(GetParam().in);
    EXPECT_EQ(out.isTouch, GetParam().touch);
    EXPECT_EQ(out.id, GetParam().id);
    // Only the flag and the id may change, as a gesture still needs its press, moves and release
    // at the places where they happened.
    EXPECT_EQ(out.kind, GetParam().in.kind);
    EXPECT_EQ(out.position, GetParam().in.position);
}

// For a mouse event the id is the button: 0 left, 1 right, 2 middle. All four kinds of left-button
// event get the same finger id, so a press and its release or cancel belong to one touch. Events
// that are touches already keep their id, including the mirrored finger of a pinch, which would
// otherwise merge with the mouse's finger.
INSTANTIATE_TEST_SUITE_P(Events, MouseAsTouch,
                         testing::Values(RuleCase{"LeftDown", {K::Down, false, 0, {10, 20}}, true, kMouseFinger},
                                         RuleCase{"LeftMove", {K::Move, false, 0, {11, 21}}, true, kMouseFinger},
                                         RuleCase{"LeftUp", {K::Up, false, 0, {12, 22}}, true, kMouseFinger},
                                         RuleCase{"LeftCancel", {K::Cancel, false, 0, {}}, true, kMouseFinger},
                                         RuleCase{"RightButton", {K::Down, false, 1, {10, 20}}, false, 1},
                                         RuleCase{"MiddleButton", {K::Down, false, 2, {10, 20}}, false, 2},
                                         RuleCase{"Finger", {K::Down, true, 9, {10, 20}}, true, 9},
                                         RuleCase{"PinchFinger",
                                                  {K::Move, true, MousePinch::kMirroredFinger, {5, 5}},
                                                  true,
                                                  MousePinch::kMirroredFinger}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
