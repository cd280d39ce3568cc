// The game from process start: the boot scene, the loading scene and the
// gameplay scene with its first level, from the real content.

#include <gmock/gmock.h>

#include <algorithm>

#include "engine/content/scene_loader.h"
#include "engine/services/recorders.h"
#include "engine/services/services.h"
#include "engine/services/social_sdk_local.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "tests/game/support/game_test.h"

using namespace engine;
using testing::ElementsAre;

namespace {

class BootSequenceTest : public testsupport::GameTestBase {
  protected:
    BootSequenceTest() {
        LocalSocialSdk::Options options;
        options.useThreads = false;  // done at the end of the first frame, as in headless runs
        social = &Services::of(engine()).use<LocalSocialSdk>(options);
        reachability = &Services::of(engine()).use<ReachabilityRecorder>();
    }
    // Steps until the scene is `name` (at most `frames`), noting every scene seen.
    bool runUntil(const std::string& name, int frames = 600) {
        for (int i = 0; i < frames && SceneManager::activeSceneName() != name; ++i) {
            step();
            if (scenes.empty() || scenes.back() != SceneManager::activeSceneName())
                scenes.push_back(SceneManager::activeSceneName());
        }
        return SceneManager::activeSceneName() == name;
    }
    void start() {
        ASSERT_TRUE(engine().scenes().loadSceneNow(0)) << testing::PrintToString(log().texts());
        scenes = {SceneManager::activeSceneName()};
    }
    LocalSocialSdk* social = nullptr;
    ReachabilityRecorder* reachability = nullptr;
    std::vector<std::string> scenes;
};

TEST_F(BootSequenceTest, FromTheBootThroughTheLoadingScreenToTheFirstLevel) {
    start();
    Image* bootBar = engine().find("BootCanvas/BootBar/Fill")->getComponent<Image>();
    std::vector<float> bar;
    while (SceneManager::activeSceneName() == "Boot" && bar.size() < 3000) {
        step();
        if (SceneManager::activeSceneName() == "Boot") bar.push_back(bootBar->fillAmount());
    }
    EXPECT_EQ(social->activationCount(), 1);
    EXPECT_TRUE(std::is_sorted(bar.begin(), bar.end()));
    EXPECT_LE(bar.back(), 0.8f);
    EXPECT_GT(bar.back(), 0.4f);  // the load of the loading scene moved it on
    ASSERT_EQ(SceneManager::activeSceneIndex(), 1);

    Text* percent = engine().find("LoadingCanvas/LoadingPanel/Percent")->getComponent<Text>();
    std::vector<std::string> shown;
    // Drawn cold at 1080 x 1920, a slice a frame: some thousands of frames.
    while (SceneManager::activeSceneName() == "Loading" && shown.size() < 6000) {
        step();
        if (SceneManager::activeSceneName() == "Loading") shown.push_back(percent->text());
    }
    // The gameplay scene's load takes a step a frame: several readings, rising.
    EXPECT_GT(shown.size(), 4u);
    EXPECT_EQ(shown.front(), "0 %");
    std::vector<int> values;
    for (const auto& s : shown) values.push_back(std::stoi(s));
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    EXPECT_LT(values.back(), 100);

    step(2);
    EXPECT_EQ(SceneManager::activeSceneName(), "GamePlay");
    EXPECT_EQ(log().countContaining("Init level called : "), 1);
    EXPECT_THAT(analytics(), ElementsAre("start level_001"));
    EXPECT_TRUE(log().texts(LogLevel::Error).empty()) << testing::PrintToString(log().texts(LogLevel::Error));
    EXPECT_EQ(reachability->queries(), 1);
}

TEST_F(BootSequenceTest, OfflineTheLoadingScreenWaitsUntilRetryIsTapped) {
    reachability->setAnswer(NetworkReachability::NotReachable);
    start();
    ASSERT_TRUE(runUntil("Loading"));
    step(300);
    EXPECT_EQ(SceneManager::activeSceneName(), "Loading");
    SceneObject* panel = engine().find("LoadingCanvas/LoadingPanel/NoInternetPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_THAT(scenes, ElementsAre("Boot", "Loading"));
    tap(*panel->findChild("Card/Retry"));  // loads the gameplay scene at the end of the frame
    step(2);
    EXPECT_EQ(SceneManager::activeSceneName(), "GamePlay");
    EXPECT_EQ(log().countContaining("Init level called : "), 1);
}

}  // namespace
