/*
 * Exercises two singleton bases that differ in what outlives what. GenericSingletonClass hands out
 * the scene's instance, or makes a bare one, and does so again after that one is destroyed.
 * Singleton also carries the instance it makes across scene changes and logs what it does, but
 * once an instance is destroyed it answers null.
 */
#include <gmock/gmock.h>

#include "engine/content/resources.h"
#include "engine/content/scene_loader.h"
#include "game/shared/GenericSingletonClass.h"
#include "game/shared/Singleton.h"
#include "tests/support/engine_test.h"

using namespace engine;

namespace {

// Each test uses its own types: the shared state lives for the whole process.
class Mayor : public Generic::GenericSingletonClass<Mayor> {};
class Baker : public Generic::GenericSingletonClass<Baker> {};
class Harbour : public Generic::GenericSingletonClass<Harbour> {};

class SingletonTest : public testsupport::EngineTest {};

TEST_F(SingletonTest, ReturnsTheSceneInstanceWhetherAskedBeforeOrAfterItsCreationCheck) {
    SceneObject& o = engine().createObject("Town hall");
    // While the object is inactive, the creation check of an added component is held back, which
    // lets the test choose when it runs.
    o.setActive(false);
    auto* m = o.addComponent<Mayor>();
    o.setActive(true);  // the creation check runs now
    EXPECT_EQ(Mayor::Instance(), m);

    SceneObject& b = engine().createObject("Bakery");
    b.setActive(false);
    auto* baker = b.addComponent<Baker>();
    b.setActive(true);
    EXPECT_EQ(Baker::Instance(), baker);
}

TEST_F(SingletonTest, MakesABareInstanceNamedAfterTheTypeWhenTheSceneHasNone) {
    Harbour* h = Harbour::Instance();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->object().name(), "Harbour");
    EXPECT_EQ(Harbour::Instance(), h);
    engine().destroy(h->object());
    // The step lets the destruction finish before the next request. The new pointer is not
    // compared with the old one, as a freed address can be used again.
    step();
    Harbour* again = Harbour::Instance();  // the old one is gone: a new one
    ASSERT_NE(again, nullptr);
    EXPECT_NE(engine().find("Harbour"), nullptr);
}

class Lighthouse : public Generic::GenericSingletonClass<Lighthouse> {};

TEST_F(SingletonTest, ASecondInstanceKeepsRunningButIsNeverReturned) {
    auto* first = engine().createObject("A").addComponent<Lighthouse>();
    auto* second = engine().createObject("B").addComponent<Lighthouse>();
    step();
    // Asked only after both exist, so creation order decides the answer and not who asked first.
    EXPECT_EQ(Lighthouse::Instance(), first);
    EXPECT_TRUE(second->isActiveAndEnabled());
}

class Ferry : public Singleton<Ferry> {};
class Tram : public Singleton<Tram> {};
class Kite : public Singleton<Kite> {};

TEST_F(SingletonTest, PersistentSingletonIsMadeToSurviveSceneChanges) {
    Ferry* f = Ferry::Instance();
    ASSERT_NE(f, nullptr);
    // Matched in two pieces, so that anything between the prefix and the type's name does not
    // matter.
    EXPECT_THAT(f->object().name(), testing::HasSubstr("(singleton) "));
    EXPECT_THAT(f->object().name(), testing::HasSubstr("Ferry"));
    EXPECT_EQ(log().countContaining("[Singleton] An instance of "), 1);
    engine().scenes().setBuildList({"Scenes/Empty"});
    engine().resources().addFile("Scenes/Empty.json", R"({"objects": []})");
    engine().scenes().loadScene(0);
    // The scene change is carried out during this step. The new scene is empty, so the same
    // pointer can only come back if the object was carried over.
    step();
    EXPECT_EQ(Ferry::Instance(), f);
}

TEST_F(SingletonTest, PersistentSingletonWithTwoInTheSceneReportsAndReturnsTheFirst) {
    auto* first = engine().createObject("T1").addComponent<Tram>();
    engine().createObject("T2").addComponent<Tram>();
    // Neither component has been asked for before, so this first request is the one that meets two
    // candidates and logs the error.
    EXPECT_EQ(Tram::Instance(), first);
    EXPECT_EQ(log().count("[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
                          "Reopening the scene might fix it."),
              1);
}

TEST_F(SingletonTest, OnceAnInstanceIsDestroyedThePersistentSingletonOnlyWarns) {
    auto* k = engine().createObject("K").addComponent<Kite>();
    EXPECT_EQ(Kite::Instance(), k);
    engine().destroy(k->object());
    step();
    // A living Kite is in the scene again, yet the answer stays null: the destruction is
    // remembered for the type, not for the object. This also makes Kite unusable for any later
    // test in the process.
    engine().createObject("K2").addComponent<Kite>();
    EXPECT_EQ(Kite::Instance(), nullptr);
    EXPECT_EQ(log().countContaining("already destroyed on application quit. Won't create again - returning null."), 1);
}

}  // namespace
