/*
 * Steps the engine with a path-drawing component on a small hierarchy, then compares the shapes
 * found in DebugDraw and the object lists the component keeps. The component gathers and draws
 * during a step, and only while the debug view is on and its own switch is set. The tests
 * therefore set the view, the switch or the hierarchy first, step, and read the results last. One
 * test builds the component from a JSON template instead, to check how its fields are read.
 */
#include <gmock/gmock.h>

#include "engine/content/resources.h"
#include "engine/gizmos/debug_draw.h"
#include "game/toolkit/ShowWaypointPositions.h"
#include "tests/support/engine_test.h"

using namespace engine;
using Generic::ShowWaypointPositions;

namespace {

class ShowWaypointPositionsTest : public testsupport::EngineTest {
  protected:
    // Path: Root > A, B > B1, (C inactive), D, depth first.
    SceneObject& root = engine().createObject("Root");
    // Members initialise in declaration order, so root must stand above its children and B above
    // B1. The child helper may run this early because it uses only its arguments and the base
    // fixture.
    SceneObject& a = child(root, "A", {1, 0, 0});
    SceneObject& b = child(root, "B", {2, 0, 0});
    SceneObject& b1 = child(b, "B1", {2, 1, 0});
    // C sits far off the path, so including it by mistake would show up as a line to (9, 9, 9).
    SceneObject& c = child(root, "C", {9, 9, 9});
    SceneObject& d = child(root, "D", {3, 0, 0});
    ShowWaypointPositions* waypoints = root.addComponent<ShowWaypointPositions>();
    const Color red{1, 0, 0, 1};

    ShowWaypointPositionsTest() {
        c.setActive(false);
        waypoints->enable = true;
        waypoints->rayColor = red;
    }
    SceneObject& child(SceneObject& parent, const char* name, Vec3 at) {
        SceneObject& o = engine().createObject(name, &parent);
        o.transform().setPosition(at);
        return o;
    }
    static DebugShape line(Vec3 from, Vec3 to, Color color) { return {DebugShape::Kind::Line, from, to, 0, color}; }
    // A sphere carries its centre in both point fields and 0.3 where a line has 0.
    static DebugShape sphere(Vec3 at, Color color) { return {DebugShape::Kind::WireSphere, at, at, 0.3f, color}; }
};

TEST_F(ShowWaypointPositionsTest, DrawsThePathThroughTheActiveChildrenInTheDebugView) {
    DebugDraw::setDebugView(true);
    step();
    // Four waypoints give three segments, each a line followed by a sphere at its far end, so A
    // gets no sphere. The order of the shapes is part of the check.
    EXPECT_THAT(DebugDraw::drawn(), testing::ElementsAre(line({1, 0, 0}, {2, 0, 0}, red), sphere({2, 0, 0}, red),
                                                         line({2, 0, 0}, {2, 1, 0}, red), sphere({2, 1, 0}, red),
                                                         line({2, 1, 0}, {3, 0, 0}, red), sphere({3, 0, 0}, red)));
    std::vector<SceneObject*> path, all;
    for (auto& h : waypoints->path_objs) path.push_back(h.get());
    for (auto& h : waypoints->theArray) all.push_back(h.get());
    EXPECT_THAT(path, testing::ElementsAre(&a, &b, &b1, &d));
    // theArray starts with the root itself, while path_objs leaves it out; inactive C is in
    // neither.
    EXPECT_THAT(all, testing::ElementsAre(&root, &a, &b, &b1, &d));
}

TEST_F(ShowWaypointPositionsTest, TheGameNeverDraws) {
    step(3);
    EXPECT_TRUE(DebugDraw::drawn().empty());
    EXPECT_TRUE(waypoints->path_objs.empty());
}

TEST_F(ShowWaypointPositionsTest, DisabledByItsSwitchItDrawsNothingAndKeepsItsLists) {
    waypoints->enable = false;
    // With the view on, the component's own switch is the only thing left to stop the drawing.
    DebugDraw::setDebugView(true);
    step();
    EXPECT_TRUE(DebugDraw::drawn().empty());
    EXPECT_TRUE(waypoints->path_objs.empty());
}

TEST_F(ShowWaypointPositionsTest, OneWaypointHasNothingToJoin) {
    // B1 goes with its parent B, which leaves A as the single waypoint.
    engine().destroy(b);
    engine().destroy(d);
    step();
    DebugDraw::setDebugView(true);
    step();
    EXPECT_TRUE(DebugDraw::drawn().empty());
    // The lone waypoint is still listed although nothing is drawn. The size is asserted because
    // the next line indexes the list.
    ASSERT_EQ(waypoints->path_objs.size(), 1u);
    EXPECT_EQ(waypoints->path_objs[0].get(), &a);
}

TEST_F(ShowWaypointPositionsTest, TemplatesSetItsFields) {
    engine().resources().addFile(
        "Prefabs/Path.json",
        R"({"name": "Path", "components": [{"type": "ShowWaypointPositions", "fields": {"enable": true, "rayColor": "#00ff00"}}],
            "children": [{"name": "P1", "position": [0, 0, 1]}, {"name": "P2", "position": [0, 0, 2]}]})");
    // The template is instantiated by its path without the .json ending it was added under.
    SceneObject* path = engine().resources().instantiate("Prefabs/Path");
    ASSERT_NE(path, nullptr);
    auto* w = path->getComponent<ShowWaypointPositions>();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->enable);
    // The template's colour names no alpha, and it reads as 1.
    EXPECT_EQ(w->rayColor, (Color{0, 1, 0, 1}));
    EXPECT_EQ(ShowWaypointPositions().rayColor, (Color{1, 1, 1, 1})) << "opaque white by default";
}

}  // namespace
