/*
 * Checks that components which draw debug shapes are called once a frame while the debug view is
 * on, and that their shapes are kept for that frame alone. The drawing calls are static and write
 * to one shared list, so the tests switch the view on, step a frame and read the list back. One
 * helper draws two known shapes and counts its calls; another throws, to show that a failure stays
 * with its own drawer.
 */
#include <gmock/gmock.h>

#include <stdexcept>

#include "engine/gizmos/debug_draw.h"
#include "tests/support/engine_test.h"

using namespace engine;

namespace {

// Draws a line from its object to the origin in red, then a sphere in the
// colour it was handed.
class Marker : public Component, public DebugDrawer {
  public:
    int calls = 0;
    Color seen;
    void onDebugDraw() override {
        ++calls;
        // Read before setColor below, so it holds the colour the pass handed over and not this
        // drawer's own red.
        seen = DebugDraw::color();
        DebugDraw::drawWireSphere(transform().position(), 0.5f);
        DebugDraw::setColor({1, 0, 0, 1});
        DebugDraw::drawLine(transform().position(), {0, 0, 0});
    }
};

class Faulty : public Component, public DebugDrawer {
  public:
    void onDebugDraw() override { throw std::runtime_error("bad shape"); }
};

class DebugDrawTest : public testsupport::EngineTest {};

TEST_F(DebugDrawTest, NothingIsDrawnOutsideTheDebugView) {
    auto* m = engine().createObject("Marker").addComponent<Marker>();
    step(3);
    EXPECT_EQ(m->calls, 0);
    EXPECT_FALSE(DebugDraw::debugView());
    EXPECT_TRUE(DebugDraw::drawn().empty());
    // Called directly from the test while no drawing pass is running.
    DebugDraw::drawLine({0, 0, 0}, {1, 1, 1});
    EXPECT_TRUE(DebugDraw::drawn().empty()) << "drawing outside the pass does nothing";
}

TEST_F(DebugDrawTest, TheDebugViewCallsDrawersOncePerFrameAndRecordsTheFrame) {
    SceneObject& o = engine().createObject("Marker");
    o.transform().setPosition({1, 2, 3});
    auto* m = o.addComponent<Marker>();
    DebugDraw::setDebugView(true);
    step();
    EXPECT_EQ(m->calls, 1);
    EXPECT_EQ(m->seen, Color{}) << "each drawer starts in opaque white";
    // Shapes come back in the order they were drawn. A sphere stores its centre in both points,
    // and a line has radius 0.
    EXPECT_THAT(DebugDraw::drawn(),
                testing::ElementsAre(DebugShape{DebugShape::Kind::WireSphere, {1, 2, 3}, {1, 2, 3}, 0.5f, Color{}},
                                     DebugShape{DebugShape::Kind::Line, {1, 2, 3}, {0, 0, 0}, 0, {1, 0, 0, 1}}));
    step();
    EXPECT_EQ(m->calls, 2);
    // Two frames of two shapes would make 4 if the list were not cleared.
    EXPECT_EQ(DebugDraw::drawn().size(), 2u) << "only the last frame is kept";
    EXPECT_EQ(m->seen, Color{}) << "the colour does not carry over between frames";
    DebugDraw::setDebugView(false);
    step();
    EXPECT_EQ(m->calls, 2);
    // A frame with the view off also empties the list, so old shapes do not linger.
    EXPECT_TRUE(DebugDraw::drawn().empty());
}

TEST_F(DebugDrawTest, InactiveAndDisabledDrawersAreSkipped) {
    auto* off = engine().createObject("Off").addComponent<Marker>();
    off->setEnabled(false);
    SceneObject& hidden = engine().createObject("Hidden");
    auto* inactive = hidden.addComponent<Marker>();
    // Here the component stays enabled and its object is inactive; the other case is the reverse.
    hidden.setActive(false);
    DebugDraw::setDebugView(true);
    step();
    EXPECT_EQ(off->calls, 0);
    EXPECT_EQ(inactive->calls, 0);
}

TEST_F(DebugDrawTest, AFailingDrawerIsReportedAndTheOthersStillDraw) {
    engine().createObject("Broken").addComponent<Faulty>();
    auto* m = engine().createObject("Marker").addComponent<Marker>();
    DebugDraw::setDebugView(true);
    step();
    EXPECT_EQ(m->calls, 1);
    // The report names the object as well as the exception text, and appears once for the one
    // frame run.
    EXPECT_EQ(log().countContaining("Broken (SceneObject): debug drawing stopped with an exception: bad shape"), 1);
}

}  // namespace
