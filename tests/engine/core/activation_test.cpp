/*
 * Switches objects in a three-level branch on and off and checks which hooks, searches and
 * routines follow. An object counts as active only when it and its ancestors are switched on,
 * while its own flag stays as it was set. Recorders append "label:hook@frame" to a shared list,
 * which the tests clear after setup so that only the later changes are compared.
 */
#include <gmock/gmock.h>

#include "tests/engine/core/recorder.h"
#include "tests/support/engine_test.h"

using namespace engine;
using testing::ElementsAre;
using testsupport::addRecorder;

namespace {

class ActivationTest : public testsupport::EngineTest {
  protected:
    // Members are initialised in the order they are declared, so each parent must stay above the
    // object that is created under it.
    SceneObject& parent = engine().createObject("Parent");
    SceneObject& child = engine().createObject("Child", &parent);
    SceneObject& grandchild = engine().createObject("Grandchild", &child);
};

TEST_F(ActivationTest, DeactivatingAParentDisablesTheWholeBranchButKeepsActiveSelf) {
    addRecorder(child, events, "child");
    addRecorder(grandchild, events, "grand");
    step();
    events.clear();

    parent.setActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    step();
    parent.setActive(true);
    step();
    // The branch goes off after frame 1, so onDisable carries @1 and frame 2 adds nothing. It
    // comes back after frame 2, and frame 3 runs each hook for both objects before the next hook.
    EXPECT_THAT(events, ElementsAre("child:onDisable@1", "grand:onDisable@1", "child:onEnable@2", "grand:onEnable@2",
                                    "child:update@3", "grand:update@3", "child:lateUpdate@3", "grand:lateUpdate@3",
                                    "child:onGUI@3", "grand:onGUI@3"));
}

TEST_F(ActivationTest, AnInactiveChildStaysInactiveWhenItsParentComesBack) {
    addRecorder(grandchild, events, "grand");
    child.setActive(false);
    parent.setActive(false);
    events.clear();
    parent.setActive(true);
    // The child was switched off by itself, so restoring the parent is not enough; the grandchild
    // is enabled only once the child is on too.
    EXPECT_FALSE(grandchild.activeInHierarchy());
    EXPECT_TRUE(events.empty());
    child.setActive(true);
    EXPECT_TRUE(grandchild.activeInHierarchy());
    EXPECT_THAT(events, ElementsAre("grand:onEnable@0"));
}

TEST_F(ActivationTest, MovingUnderAnInactiveParentDisables) {
    SceneObject& hidden = engine().createObject("Hidden");
    hidden.setActive(false);
    addRecorder(grandchild, events, "grand");
    events.clear();
    grandchild.setParent(&hidden);
    EXPECT_FALSE(grandchild.activeInHierarchy());
    // Frame 0, as no frame has run: the hook fires inside setParent.
    EXPECT_THAT(events, ElementsAre("grand:onDisable@0"));
}

TEST_F(ActivationTest, FindSeesOnlyObjectsActiveInTheHierarchy) {
    EXPECT_EQ(engine().find("Grandchild"), &grandchild);
    EXPECT_EQ(engine().find("Parent/Child/Grandchild"), &grandchild);
    child.setActive(false);
    EXPECT_EQ(engine().find("Grandchild"), nullptr);
    EXPECT_EQ(engine().find("Parent/Child"), nullptr);
    EXPECT_EQ(parent.findChild("Child/Grandchild"), &grandchild);  // by path, active or not
}

// Counts how often its routine is resumed. The routine starts in start, which runs once in a
// component's life.
class Ticker : public Component {
  public:
    int ticks = 0;
    void start() override { startRoutine(run()); }
    Routine run() {
        while (true) {
            co_await wait::nextFrame();
            ++ticks;
        }
    }
};

TEST_F(ActivationTest, DeactivationEndsTheRoutinesOfTheBranch) {
    auto* t = grandchild.addComponent<Ticker>();
    step(3);
    // Three frames give two ticks: frame 1 runs the routine up to its first wait, and frames 2 and
    // 3 resume it.
    EXPECT_EQ(t->ticks, 2);
    parent.setActive(false);
    parent.setActive(true);
    step(3);
    EXPECT_EQ(t->ticks, 2);  // start does not run again, so nothing restarts it
}

TEST_F(ActivationTest, FindObjectOfTypeSkipsInactiveObjects) {
    auto* t = grandchild.addComponent<Ticker>();
    EXPECT_EQ(engine().findObjectOfType<Ticker>(), t);
    child.setActive(false);
    EXPECT_EQ(engine().findObjectOfType<Ticker>(), nullptr);
    // The argument true includes inactive objects in the search.
    EXPECT_EQ(engine().findObjectsOfType<Ticker>(true).size(), 1u);
}

}  // namespace
