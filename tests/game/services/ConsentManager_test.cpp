/*
 * Checks when the two consent managers raise their ready event, and that only one of each kind
 * stays in charge. Each manager added by a test writes its name and the frame number into events,
 * so a single string shows both who fired and when. The plain manager fires by itself, while the
 * social one depends on an SDK recorder whose answer the test gives by hand.
 */
#include <gmock/gmock.h>

#include "engine/services/recorders.h"
#include "engine/services/services.h"
#include "game/services/AppTrackingTransparencyManager.h"
#include "game/services/AppTrackingTransparencyManagerWithFacebook.h"
#include "tests/support/engine_test.h"

using namespace engine;
using testing::ElementsAre;
using Social = AppTrackingTransparencyManagerWithFacebook;

namespace {

class ConsentManagerTest : public testsupport::EngineTest {
  protected:
    // A manager on an object of its own whose ready event records the frame.
    template <class M>
    M& add(const std::string& name) {
        SceneObject& o = engine().createObject(name);
        auto* m = o.addComponent<M>();
        // The name is captured by value because the event fires in a later frame, after add has
        // returned. An entry reads like "consent@4".
        m->onGameReadyToInit.add([this, name] { events.push_back(name + "@" + std::to_string(frame())); });
        return *m;
    }
    // Installed as a member, so it is in place before a test adds a manager. The social manager
    // turns to the SDK as soon as it is added.
    SocialSdkRecorder& social = Services::of(engine()).use<SocialSdkRecorder>();
};

TEST_F(ConsentManagerTest, ThePlainManagerRaisesItsEventOnceInItsFirstFrame) {
    add<AppTrackingTransparencyManager>("consent");
    step(5);
    // Five frames give one entry, so the event does not repeat.
    EXPECT_THAT(events, ElementsAre("consent@1"));
}

TEST_F(ConsentManagerTest, ASecondPlainManagerRemovesItselfSilentlyUntilTheFirstIsGone) {
    auto& first = add<AppTrackingTransparencyManager>("first");
    add<AppTrackingTransparencyManager>("second");
    step(3);
    EXPECT_THAT(events, ElementsAre("first@1"));
    EXPECT_EQ(engine().find("second")->getComponent<AppTrackingTransparencyManager>(), nullptr);
    EXPECT_NE(engine().find("second"), nullptr);  // only the component goes
    EXPECT_TRUE(log().texts().empty());

    engine().destroy(first.object());
    // Destruction takes effect within this frame, the fourth. The third manager must come after
    // it, or it would count as a duplicate like the second.
    step();
    add<AppTrackingTransparencyManager>("third");
    step(2);
    // Three steps, then one for the destruction, make the third manager's first frame number 5.
    EXPECT_THAT(events, ElementsAre("first@1", "third@5"));
    EXPECT_NE(AppTrackingTransparencyManager::Instance(), nullptr);
}

TEST_F(ConsentManagerTest, TheSocialManagerWaitsForTheSdkThenActivatesAndRaisesOnce) {
    add<Social>("consent");
    EXPECT_EQ(social.initializeCalls(), 1);
    step(3);
    EXPECT_TRUE(events.empty());
    social.finishInitialization(true);
    // Activation happens inside the callback, but the event waits for the next frame: the SDK
    // answers after frame 3 and the entry says 4.
    EXPECT_EQ(social.activations(), 1);
    step(3);
    EXPECT_THAT(events, ElementsAre("consent@4"));
}

TEST_F(ConsentManagerTest, ASecondSocialManagerSaysSoAndLeavesTheSdkAlone) {
    add<Social>("first");
    add<Social>("second");
    EXPECT_EQ(log().count("Duplicate instance AppTrackingTransparencyManagerWithFacebook"), 1);
    // The count stays at 1, since the duplicate gives up before it reaches the SDK.
    EXPECT_EQ(social.initializeCalls(), 1);
    social.finishInitialization(true);
    step(2);
    EXPECT_THAT(events, ElementsAre("first@1"));
    EXPECT_EQ(Social::Instance(), engine().find("first")->getComponent<Social>());
}

TEST_F(ConsentManagerTest, AnSdkInitialisedBeforehandIsOnlyActivated) {
    // Set before the manager is added, because the manager checks this state on being added.
    social.setInitialized(true);
    add<Social>("consent");
    step(3);
    EXPECT_EQ(log().count("Already initialized, signal an app activation App Event"), 1);
    EXPECT_EQ(social.activations(), 1);
    EXPECT_EQ(social.initializeCalls(), 0);
    EXPECT_TRUE(events.empty());
}

TEST_F(ConsentManagerTest, AFailedInitialisationIsLoggedAndNothingIsRaised) {
    add<Social>("consent");
    // False is the SDK's report of failure. It leads to the log line alone, with neither an
    // activation nor a ready event.
    social.finishInitialization(false);
    step(3);
    EXPECT_EQ(log().count("Failed to Initialize the Facebook SDK"), 1);
    EXPECT_EQ(social.activations(), 0);
    EXPECT_TRUE(events.empty());
}

TEST_F(ConsentManagerTest, ACallbackArrivingAfterItsManagerIsGoneDoesNothing) {
    auto& m = add<Social>("consent");
    engine().destroy(m.object());
    step();
    // The returned 1 counts the callback, which is still delivered although its manager was
    // destroyed in the step before. It must therefore cope with a missing owner.
    EXPECT_EQ(social.finishInitialization(true), 1);
    step(2);
    EXPECT_TRUE(events.empty());
}

}  // namespace
