/*
 * Runs components that implement GizmoDrawer through the engine's frame and checks what Gizmos
 * recorded. Shapes count only when drawn from onDrawGizmos while the debug view is on, and each
 * frame's record replaces the one before. Marker leaves the colour red when it finishes, which
 * lets a second frame reveal whether state leaks between calls, and Faulty stands for a drawer
 * that fails.
 */
#include <gmock/gmock.h>

#include <stdexcept>

#include "engine/gizmos/gizmos.h"
#include "tests/support/engine_test.h"

using namespace engine;

namespace {

// Draws a line from its object to the origin in red, then a sphere in the
// colour it was handed.
class Marker : public Component, public GizmoDrawer {
public:
    int calls = 0;
    Color seen;
    void onDrawGizmos() override {
        ++calls;
        // Taken first, because setColor changes what color() returns for the rest of this call.
        seen = Gizmos::color();
        Gizmos::drawWireSphere(transform().position(), 0.5f);
        Gizmos::setColor({1, 0, 0, 1});
        Gizmos::drawLine(transform().position(), {0, 0, 0});
    }
};

class Faulty : public Component, public GizmoDrawer {
public:
    void onDrawGizmos() override { throw std::runtime_error("bad shape"); }
};

class GizmosTest : public testsupport::EngineTest {};

TEST_F(GizmosTest, NothingIsDrawnOutsideTheDebugView) {
    auto* m = engine().createObject("Marker").addComponent<Marker>();
    // Several frames pass with the view left off, so zero calls shows that drawers are not even
    // asked.
    step(3);
    EXPECT_EQ(m->calls, 0);
    EXPECT_FALSE(Gizmos::debugView());
    EXPECT_TRUE(Gizmos::drawn().empty());
    Gizmos::drawLine({0, 0, 0}, {1, 1, 1});
    EXPECT_TRUE(Gizmos::drawn().empty()) << "drawing outside the pass does nothing";
}

TEST_F(GizmosTest, TheDebugViewCallsDrawersOncePerFrameAndRecordsTheFrame) {
    SceneObject& o = engine().createObject("Marker");
    o.transform().setPosition({1, 2, 3});
    auto* m = o.addComponent<Marker>();
    Gizmos::setDebugView(true);
    step();
    EXPECT_EQ(m->calls, 1);
    EXPECT_EQ(m->seen, Color{}) << "each drawer starts in opaque white";
    EXPECT_THAT(Gizmos::drawn(),
                testing::ElementsAre(GizmoShape{GizmoShape::Kind::WireSphere, {1, 2, 3}, {1, 2, 3}, 0.5f, Color{}},
                                     GizmoShape{GizmoShape::Kind::Line, {1, 2, 3}, {0, 0, 0}, 0, {1, 0, 0, 1}}));
    // Without clearing, this second frame would leave four shapes, and the colour seen would be
    // the red set at the end of the first.
    step();
    EXPECT_EQ(m->calls, 2);
    EXPECT_EQ(Gizmos::drawn().size(), 2u) << "only the last frame is kept";
    EXPECT_EQ(m->seen, Color{}) << "the colour does not carry over between frames";
    Gizmos::setDebugView(false);
    // Turning the view off is followed by a frame before checking: the drawer is no longer called
    // and the old shapes are gone.
    step();
    EXPECT_EQ(m->calls, 2);
    EXPECT_TRUE(Gizmos::drawn().empty());
}

// Either a disabled component or an inactive object is enough to keep a drawer from being called.
TEST_F(GizmosTest, InactiveAndDisabledDrawersAreSkipped) {
    auto* off = engine().createObject("Off").addComponent<Marker>();
    off->setEnabled(false);
    SceneObject& hidden = engine().createObject("Hidden");
    auto* inactive = hidden.addComponent<Marker>();
    hidden.setActive(false);
    Gizmos::setDebugView(true);
    step();
    EXPECT_EQ(off->calls, 0);
    EXPECT_EQ(inactive->calls, 0);
}

TEST_F(GizmosTest, AFailingDrawerIsReportedAndTheOthersStillDraw) {
    engine().createObject("Broken").addComponent<Faulty>();
    auto* m = engine().createObject("Marker").addComponent<Marker>();
    Gizmos::setDebugView(true);
    // The exception must not escape from step(). It is logged once for this one frame, and Marker
    // still gets its call.
    step();
    EXPECT_EQ(m->calls, 1);
    EXPECT_EQ(log().countContaining("Broken (SceneObject): debug drawing stopped with an exception: bad shape"), 1);
}

}  // namespace
