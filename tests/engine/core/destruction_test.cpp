/*
 * Checks when objects, components and their routines really go away after destroy is called, and
 * which hooks run on the way. A request only marks its target; the removal comes at the end of a
 * frame, so tests call destroy, then step, then look at handles and recorded events. Handles are
 * used for whatever may be gone, since they become empty where a plain pointer would dangle. The
 * last suite creates new objects in the middle of a teardown.
 */
#include <gmock/gmock.h>

#include "tests/engine/core/recorder.h"
#include "tests/support/engine_test.h"

using namespace engine;
using testing::ElementsAre;
using testsupport::addRecorder;

namespace {

class DestructionTest : public testsupport::EngineTest {
  protected:
};

// Destroys an object from inside update and checks what it still sees.
class SelfDestroyer : public Component {
  public:
    // Points to a variable of the test, because the component itself no longer exists when the
    // result is read.
    bool* foundByName = nullptr;
    void update() override {
        engine().destroy(object());
        *foundByName = engine().find(object().name()) == &object();
    }
};

TEST_F(DestructionTest, ADestroyedObjectIsStillThereUntilTheFrameEndsThenEveryHandleIsEmpty) {
    SceneObject& o = engine().createObject("Doomed");
    SceneObject& kid = engine().createObject("Kid", &o);
    Handle<SceneObject> h(o), kidHandle(kid);
    bool foundByName = false;
    auto* d = o.addComponent<SelfDestroyer>();
    d->foundByName = &foundByName;
    Handle<Component> componentHandle(d);
    step();
    EXPECT_TRUE(foundByName);
    EXPECT_FALSE(h);
    EXPECT_FALSE(kidHandle);
    EXPECT_FALSE(componentHandle);
    EXPECT_EQ(engine().find("Doomed"), nullptr);
    // The child counts too: destroying the parent removed both objects.
    EXPECT_EQ(engine().objectCount(), 0u);
}

TEST_F(DestructionTest, DisableThenDestroyHooksRunOnceForTheWholeBranch) {
    SceneObject& o = engine().createObject("A");
    addRecorder(o, events, "a");
    addRecorder(engine().createObject("B", &o), events, "b");
    step();
    events.clear();
    engine().destroy(o);
    engine().destroy(o);  // twice is harmless
    EXPECT_TRUE(o.destroyRequested());
    step();
    // The request is made before frame 2, yet all of that frame's hooks still run. Then onDisable
    // goes from parent to child, while onDestroy goes from child to parent, so a parent's
    // onDestroy runs after its children's.
    EXPECT_THAT(events, ElementsAre("a:update@2", "b:update@2", "a:lateUpdate@2", "b:lateUpdate@2", "a:onGUI@2",
                                    "b:onGUI@2", "a:onDisable@2", "b:onDisable@2", "b:onDestroy@2", "a:onDestroy@2"));
}

TEST_F(DestructionTest, ObjectsThatNeverAwokeGetNoDestroyHook) {
    SceneObject& o = engine().createObject("Sleeping");
    // Switched off before the recorder is added, so its awake never runs; neither onDisable nor
    // onDestroy may follow.
    o.setActive(false);
    addRecorder(o, events, "a");
    engine().destroy(o);
    step();
    EXPECT_TRUE(events.empty());
}

TEST_F(DestructionTest, DelayedDestructionWaitsScaledSeconds) {
    struct Case {
        double timeScale;
        int framesAlive;  // at 60 Hz
    };
    // At 60 Hz, 0.5 s takes 30 frames at normal speed: the object survives 29 and goes in the
    // 30th. At half speed a frame counts for 1/120 s, so it takes 60 frames and survives 59.
    for (Case c : {Case{1.0, 29}, Case{0.5, 59}}) {
        SCOPED_TRACE(c.timeScale);
        engine().setTimeScale(c.timeScale);
        Handle<SceneObject> h(engine().createObject("Later"));
        engine().destroy(*h, 0.5f);
        step(c.framesAlive);
        EXPECT_TRUE(h);
        step();
        EXPECT_FALSE(h);
    }
}

TEST_F(DestructionTest, DestroyingOneComponentLeavesTheObject) {
    SceneObject& o = engine().createObject("A");
    auto& a = addRecorder(o, events, "a");
    addRecorder(o, events, "b");
    step();
    events.clear();
    EXPECT_EQ(o.getComponent<testsupport::HookRecorder>(), &a);
    // A search by base type returns the first matching component in the order they were added.
    EXPECT_EQ(o.getComponent<Component>(), &a);
    engine().destroy(a);
    EXPECT_EQ(o.getComponent<testsupport::HookRecorder>(), &a) << "there until the end of the frame";
    step();
    EXPECT_EQ(o.components().size(), 1u);
    EXPECT_EQ(o.getComponent<testsupport::HookRecorder>()->label, "b");
    // The base type lookup must move on to b once a is gone, rather than keep returning the
    // earlier answer.
    EXPECT_EQ(o.getComponent<Component>(), o.getComponent<testsupport::HookRecorder>());
    // Counts this one event because the list also holds the ordinary hooks of frame 2.
    EXPECT_EQ(std::count(events.begin(), events.end(), "a:onDestroy@2"), 1);
}

class Worker : public Component {
  public:
    // The counter belongs to the test, so it can be read after the worker is gone.
    int* resumed = nullptr;
    void start() override { startRoutine(work()); }
    Routine work() {
        co_await wait::seconds(1);
        ++*resumed;
    }
};

TEST_F(DestructionTest, RoutinesEndWithTheirObject) {
    int resumed = 0;
    SceneObject& o = engine().createObject("A");
    o.addComponent<Worker>()->resumed = &resumed;
    step();
    engine().destroy(o);
    // Passes well beyond the worker's one-second wait, so a routine that outlived its object would
    // have raised the count.
    advance(2);
    EXPECT_EQ(resumed, 0);
}

// Destroys another object from its own onDestroy; both go in the same frame.
class Chain : public Component {
  public:
    // A handle, so the hook can tell whether the other object has already gone.
    Handle<SceneObject> next;
    void onDestroy() override {
        if (next) engine().destroy(*next);
    }
};

TEST_F(DestructionTest, DestructionsRequestedByDestroyHooksHappenInTheSameFrame) {
    SceneObject& a = engine().createObject("A");
    Handle<SceneObject> b(engine().createObject("B"));
    a.addComponent<Chain>()->next = b;
    engine().destroy(a);
    // One step only: b was not marked before it, so the request made in a's onDestroy must be
    // carried out within the same teardown.
    step();
    EXPECT_FALSE(b);
}

// Makes an object with a hook recorder from one of its own hooks, under the
// object it names (its own, or one already torn down).
class Spawner : public Component {
  public:
    enum class When { OnDisable, OnDestroy };
    When when = When::OnDestroy;
    // Must be an object that still exists when the hook runs.
    SceneObject* under = nullptr;  // null: this object
    std::vector<std::string>* events = nullptr;
    Handle<SceneObject>* spawned = nullptr;
    void onDisable() override {
        if (when == When::OnDisable) spawn();
    }
    void onDestroy() override {
        if (when == When::OnDestroy) spawn();
    }
    void spawn() {
        SceneObject& o = engine().createObject("Spawned", under ? under : &object());
        addRecorder(o, *events, "spawned");
        *spawned = Handle<SceneObject>(o);
    }
};

struct SpawnCase {
    const char* name;
    Spawner::When when;
    // True places the new object under the child, whose teardown comes before the root's, instead
    // of under the root.
    bool underTornDownChild;
};

class SpawnDuringTeardownTest : public DestructionTest, public testing::WithParamInterface<SpawnCase> {};

TEST_P(SpawnDuringTeardownTest, TheNewObjectGoesWithItsParentWithoutWaking) {
    const SpawnCase& c = GetParam();
    SceneObject& root = engine().createObject("Root");
    SceneObject& kid = engine().createObject("Kid", &root);
    Handle<SceneObject> spawned;
    auto* s = root.addComponent<Spawner>();
    s->when = c.when;
    // Children get onDestroy before their parent, so when the root's hook spawns under the kid,
    // the kid has already been torn down.
    s->under = c.underTornDownChild ? &kid : nullptr;
    s->events = &events;
    s->spawned = &spawned;
    step();
    engine().destroy(root);
    step();
    // The recorder on the new object writes on awake, so an empty list proves that it never woke.
    // The message prints any events that did arrive.
    EXPECT_TRUE(events.empty()) << testing::PrintToString(events);
    EXPECT_FALSE(spawned);
    EXPECT_EQ(engine().objectCount(), 0u);
    EXPECT_EQ(log().countContaining("while that is being destroyed"), 1);
    step(2);  // nothing left in the frame lists refers to it
    EXPECT_TRUE(events.empty());
}

// The last argument builds the test names from the case names, which must therefore be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Hooks, SpawnDuringTeardownTest,
                         testing::Values(SpawnCase{"UnderItselfFromOnDestroy", Spawner::When::OnDestroy, false},
                                         SpawnCase{"UnderItselfFromOnDisable", Spawner::When::OnDisable, false},
                                         SpawnCase{"UnderATornDownChild", Spawner::When::OnDestroy, true}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
