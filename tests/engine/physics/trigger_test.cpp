/*
 * Moves colliders in and out of trigger boxes and checks which enter and exit events the receivers
 * hear. zone() makes a trigger box that logs, mover() a solid sphere that does not listen. Events
 * come during step(), so a changed position or a disabled collider has no effect on the log until
 * the next one. The receivers share the fixture's log, so the order between zones is checked as
 * well.
 */
#include <gmock/gmock.h>

#include "engine/physics/box_collider.h"
#include "engine/physics/collider_events.h"
#include "engine/physics/sphere_collider.h"
#include "tests/support/engine_test.h"

using namespace engine;
using testing::ElementsAre;

namespace {

// Writes "zone<-other" for every entry and "zone->other" for every exit.
class TriggerLog : public Component, public TriggerReceiver {
  public:
    std::vector<std::string>* log = nullptr;
    std::string onlyTag;             // when set, other tags are ignored
    bool deactivateOnEnter = false;  // as a one-shot cut line does
    bool destroyOther = false;
    void onTriggerEnter(Collider& other) override {
        if (!onlyTag.empty() && !other.compareTag(onlyTag)) return;
        // Logged before the switches below act, so the entry is there even when this call turns
        // off the zone or destroys the other object.
        log->push_back(object().name() + "<-" + other.object().name());
        if (deactivateOnEnter) object().setActive(false);
        if (destroyOther) engine().destroy(other.object());
    }
    // The tag filter covers entries only; exits are logged for any tag.
    void onTriggerExit(Collider& other) override { log->push_back(object().name() + "->" + other.object().name()); }
};

class TriggerTest : public testsupport::EngineTest {
  protected:
    std::vector<std::string> log;

    TriggerLog& zone(const char* name, Vec3 at) {
        SceneObject& o = engine().createObject(name);
        o.transform().setLocalPosition(at);
        o.addComponent<BoxCollider>()->isTrigger = true;
        auto* r = o.addComponent<TriggerLog>();
        r->log = &log;
        return *r;
    }
    SceneObject& mover(const char* name, const char* tag, Vec3 at) {
        SceneObject& o = engine().createObject(name);
        o.setTag(tag);
        o.transform().setLocalPosition(at);
        // With the zone's half side of 0.5, a mover overlaps a zone at the origin when its centre
        // is within 0.75 along an axis.
        o.addComponent<SphereCollider>()->radius = 0.25f;
        return o;
    }
};

TEST_F(TriggerTest, EnterOncePerVisitAndAgainAfterLeaving) {
    zone("zone", {0, 0, 0});
    SceneObject& scissor = mover("scissor", "scissor", {5, 0, 0});
    step();
    EXPECT_TRUE(log.empty());
    // The first position, 0.6, is already inside, so the other three steps must add nothing.
    for (float x : {0.6f, 0.3f, 0.0f, -0.3f}) {  // inside from 0.75 on
        scissor.transform().setLocalPosition({x, 0, 0});
        step();
    }
    EXPECT_THAT(log, ElementsAre("zone<-scissor"));
    scissor.transform().setLocalPosition({5, 0, 0});
    // Apart for two steps, yet the exit is reported once.
    step(2);
    scissor.transform().setLocalPosition({0, 0, 0});
    step();
    EXPECT_THAT(log, ElementsAre("zone<-scissor", "zone->scissor", "zone<-scissor"));
}

TEST_F(TriggerTest, TagsFilterInTheReceiverAndAZoneCanSwitchItselfOff) {
    TriggerLog& z = zone("cutLine", {0, 0, 0});
    z.onlyTag = "scissor";
    z.deactivateOnEnter = true;
    SceneObject& hand = mover("hand", "Untagged", {0, 0, 0});
    step();
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(z.object().activeSelf());
    // The hand is inside the zone when it is switched off, and the log shows no exit for it.
    hand.setActive(false);
    SceneObject& scissor = mover("scissor", "scissor", {0, 0, 0});
    step();
    EXPECT_THAT(log, ElementsAre("cutLine<-scissor"));
    EXPECT_FALSE(z.object().activeSelf());
    // Gone for good: passing over the spot again changes nothing.
    scissor.transform().setLocalPosition({5, 0, 0});
    // The scissor leaves while the zone is inactive, so there is no exit entry either.
    step();
    scissor.transform().setLocalPosition({0, 0, 0});
    step();
    EXPECT_THAT(log, ElementsAre("cutLine<-scissor"));
}

// The spheres are 0.1 apart with radii of 0.25, so they do overlap and one has a receiver; what is
// lacking is a trigger.
TEST_F(TriggerTest, SolidCollidersOnlyTouchingEachOtherReportNothing) {
    SceneObject& a = mover("a", "Untagged", {0, 0, 0});
    auto* r = a.addComponent<TriggerLog>();
    r->log = &log;
    mover("b", "Untagged", {0.1f, 0, 0});
    step(2);
    EXPECT_TRUE(log.empty());
}

TEST_F(TriggerTest, TwoTriggersBothHearAndOwnCollidersAreIgnored) {
    zone("left", {0, 0, 0});
    // A second collider on the zone's own object, inside it but clear of
    // the other zone, does not trigger it.
    auto* own = engine().find("left")->addComponent<SphereCollider>();
    // Spans x from -0.9 to -0.1. The left zone covers -0.5 to 0.5 and the right one starts at 0.3,
    // so this sphere overlaps its own zone only.
    own->center = {-0.5f, 0, 0};
    own->radius = 0.4f;
    zone("right", {0.8f, 0, 0});
    step();
    EXPECT_THAT(log, ElementsAre("left<-right", "right<-left"));
}

// An entry that happens while the receiver is disabled is not logged. Disabling the collider then
// ends the overlap without an exit, which is why enabling it again counts as a new entry.
TEST_F(TriggerTest, DisabledReceiverIsSkippedAndDisabledColliderLeavesQuietly) {
    TriggerLog& z = zone("zone", {0, 0, 0});
    z.setEnabled(false);
    SceneObject& m = mover("m", "Untagged", {0, 0, 0});
    step();
    EXPECT_TRUE(log.empty());
    z.setEnabled(true);
    m.getComponent<SphereCollider>()->setEnabled(false);
    step();
    EXPECT_TRUE(log.empty());
    // Enabled again while overlapping: a new entry.
    m.getComponent<SphereCollider>()->setEnabled(true);
    step();
    EXPECT_THAT(log, ElementsAre("zone<-m"));
}

TEST_F(TriggerTest, ObjectDestroyedDuringTheStepGetsNoFurtherEvents) {
    zone("a", {0, 0, 0}).destroyOther = true;
    zone("b", {1.6f, 0, 0});
    SceneObject& m = mover("m", "Untagged", {0.8f, 0, 0});
    // The sphere covers x from 0.2 to 1.4, while zone a ends at 0.5 and zone b starts at 1.1.
    m.getComponent<SphereCollider>()->radius = 0.6f;  // reaches into both zones
    step(3);
    // b would hear of m after a: a destroyed it first. No exit follows.
    EXPECT_THAT(log, ElementsAre("a<-m"));
    EXPECT_EQ(engine().find("m"), nullptr);
}

}  // namespace
