/*
 * Checks the order and timing of component hooks, from awake to the end of a frame, by recording
 * them as "label:hook@frame". Awake and onEnable run as soon as a component is added to an active
 * object, while start waits for the next frame and comes before that component's first update. The
 * tests then vary the moment of creation, activation and enabling, and place routines and deferred
 * destruction among the phases. The final test looks at how per-frame hooks are detected from a
 * component's type.
 */
#include <gmock/gmock.h>

#include "tests/engine/core/recorder.h"
#include "tests/support/engine_test.h"

using namespace engine;
using testing::ElementsAre;
using testsupport::addRecorder;
using testsupport::HookRecorder;

namespace {

class LifecycleTest : public testsupport::EngineTest {
  protected:
};

TEST_F(LifecycleTest, AwakeAndEnableAtOnceStartOnTheNextFrameThenPerFrameHooks) {
    step();  // frame 1 is over: the component is added between frames
    addRecorder(engine().createObject("A"), events, "a");
    step(2);
    // Awake and onEnable carry @1 because they run inside addRecorder, after frame 1 and before
    // frame 2. Start appears only in frame 2.
    EXPECT_THAT(events, ElementsAre("a:awake@1", "a:onEnable@1", "a:start@2", "a:update@2", "a:lateUpdate@2",
                                    "a:onGUI@2", "a:update@3", "a:lateUpdate@3", "a:onGUI@3"));
}

// Adds a component to a fresh object during its own update.
class Spawner : public Component {
  public:
    std::vector<std::string>* events = nullptr;
    // update runs every frame, so without this flag the second step would spawn another object.
    bool done = false;
    void update() override {
        if (done) return;
        done = true;
        addRecorder(engine().createObject("spawned"), *events, "s");
    }
};

TEST_F(LifecycleTest, ComponentCreatedDuringAFrameStartsOnTheNextOne) {
    auto* spawner = engine().createObject("spawner").addComponent<Spawner>();
    spawner->events = &events;
    step(2);  // frame 1 starts the spawner, which spawns in its first update
    // The new object wakes in the middle of frame 1 but gets no start, lateUpdate or onGUI in that
    // frame; its first full frame is 2.
    EXPECT_THAT(events,
                ElementsAre("s:awake@1", "s:onEnable@1", "s:start@2", "s:update@2", "s:lateUpdate@2", "s:onGUI@2"));
}

TEST_F(LifecycleTest, InactiveObjectDefersAwakeUntilActivated) {
    SceneObject& o = engine().createObject("A");
    o.setActive(false);
    addRecorder(o, events, "a");
    step(2);
    EXPECT_TRUE(events.empty());
    // Awake and onEnable run during this call, so they still carry frame 2; start follows in frame
    // 3.
    o.setActive(true);
    step();
    EXPECT_THAT(events,
                ElementsAre("a:awake@2", "a:onEnable@2", "a:start@3", "a:update@3", "a:lateUpdate@3", "a:onGUI@3"));
}

TEST_F(LifecycleTest, DisabledComponentAwakesButStartsOnlyOnceEnabled) {
    SceneObject& o = engine().createObject("A");
    // Switched off first because adding to an active object would run awake and onEnable at once,
    // before the component could be disabled.
    o.setActive(false);
    auto& r = addRecorder(o, events, "a");
    r.setEnabled(false);
    o.setActive(true);
    step(2);
    // Two frames pass, yet only awake is recorded: being disabled holds back onEnable, start and
    // the per-frame hooks.
    EXPECT_THAT(events, ElementsAre("a:awake@0"));
    events.clear();
    r.setEnabled(true);
    step();
    // Toggled between frames, so both hooks carry @3 and frame 4 goes straight to update.
    r.setEnabled(false);
    r.setEnabled(true);
    step();
    // start runs once, however often the component is enabled again.
    EXPECT_THAT(events, ElementsAre("a:onEnable@2", "a:start@3", "a:update@3", "a:lateUpdate@3", "a:onGUI@3",
                                    "a:onDisable@3", "a:onEnable@3", "a:update@4", "a:lateUpdate@4", "a:onGUI@4"));
}

// One frame's phases, seen from a component, a routine and a deferred destruction.
class PhaseProbe : public Component {
  public:
    std::vector<std::string>* events = nullptr;
    void start() override { startRoutine(loop()); }
    void update() override { events->push_back("update"); }
    void lateUpdate() override { events->push_back("lateUpdate"); }
    void onGUI() override { events->push_back("gui"); }
    void onDestroy() override { events->push_back("destroyed"); }
    // Reports once per frame from the second on, as the first run only reaches the wait.
    Routine loop() {
        while (true) {
            co_await wait::nextFrame();
            events->push_back("routine");
        }
    }
};

class Lamp : public Component {};

TEST_F(LifecycleTest, GetComponentSeesComponentsAddedAfterItFoundNone) {
    SceneObject& o = engine().createObject("A");
    // These lookups find nothing on purpose. If an empty answer were remembered, the same lookups
    // after the components are added would still fail.
    EXPECT_EQ(o.getComponent<Lamp>(), nullptr);
    EXPECT_EQ(o.getComponent<HookRecorder>(), nullptr);
    auto& r = addRecorder(o, events, "r");
    Lamp* lamp = o.addComponent<Lamp>();
    EXPECT_EQ(o.getComponent<Lamp>(), lamp);
    EXPECT_EQ(o.getComponent<HookRecorder>(), &r);
    EXPECT_EQ(o.getComponent<Component>(), &r) << "the first of a base type";
}

TEST_F(LifecycleTest, PhasesRunInTheDocumentedOrder) {
    auto* p = engine().createObject("probe").addComponent<PhaseProbe>();
    p->events = &events;
    step();  // start, and the routine's first wait
    events.clear();
    step();
    engine().destroy(p->object());
    // Destruction is deferred to the end of the frame that is run next.
    step();
    // Two frames are recorded, as the events of the starting frame were cleared. The routine
    // resumes after update and before lateUpdate, and "destroyed" comes last because destruction
    // follows onGUI.
    EXPECT_THAT(events, ElementsAre("update", "routine", "lateUpdate", "gui", "update", "routine", "lateUpdate", "gui",
                                    "destroyed"));
}

class NoHooks : public Component {};
class OnlyLate : public Component {
  public:
    // The body is empty, since overriding the hook is enough for it to be scheduled.
    void lateUpdate() override {}
};

// hooksOf works on the type alone, so no engine or object is needed. The result is a bit mask,
// with 0 for a component that overrides no per-frame hook.
TEST(ComponentHooks, OnlyOverriddenPerFrameHooksAreScheduled) {
    EXPECT_EQ(Component::hooksOf<NoHooks>(), 0);
    EXPECT_EQ(Component::hooksOf<OnlyLate>(), Component::kLateUpdate);
    // HookRecorder also records awake, onEnable and others, but only the three per-frame hooks
    // have bits in the mask.
    EXPECT_EQ(Component::hooksOf<HookRecorder>(), Component::kUpdate | Component::kLateUpdate | Component::kGUI);
}

}  // namespace
