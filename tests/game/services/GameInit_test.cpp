#include <gmock/gmock.h>

#include <algorithm>

#include "engine/content/resources.h"
#include "engine/content/scene_loader.h"
#include "engine/ui/image.h"
#include "game/services/GameInit.h"
#include "tests/support/engine_test.h"

using namespace engine;

namespace {

// A boot scene and a next scene whose load takes a few steps.
class GameInitTest : public testsupport::EngineTest {
  protected:
    GameInitTest() {
        auto& files = engine().resources();
        files.addFile("Scenes/Boot.json", R"({"objects": [{"name": "Splash"}]})");
        files.addFile("Scenes/Next.json", R"({"objects": [{"name": "Next"}]})");
        engine().scenes().setBuildList({"Scenes/Boot", "Scenes/Next"});
        engine().scenes().setLoadBudget({1, 0});  // a step a frame: each one seen
        EXPECT_TRUE(engine().scenes().loadSceneNow(0));
        SceneObject& o = engine().createObject("GameInit");
        bar = o.addComponent<Image>();
        bar->setType(Image::Type::Filled);
        boot = o.addComponent<GameInit>();
        boot->progressSlider = bar;
    }
    Image* bar = nullptr;
    GameInit* boot = nullptr;
};

TEST_F(GameInitTest, LoadsBuildIndexOneAfterSixFramesAndOneSecond) {
    // Created before frame 1: it starts in frame 1, waits a frame, names
    // itself, waits five more and then one second (60 frames).
    std::uint64_t instanceFrame = 0, loadFrame = 0;
    while (frame() < 200 && !loadFrame) {
        step();
        if (!instanceFrame && GameInit::instance.get() == boot) instanceFrame = frame();
        if (boot->asyncOperation) loadFrame = frame();
    }
    EXPECT_EQ(instanceFrame, 2u);
    EXPECT_EQ(loadFrame, 1u + 6u + 60u);
    step(5);
    EXPECT_EQ(SceneManager::activeSceneName(), "Next");
}

TEST_F(GameInitTest, BeforeTheLoadTheBarCreepsAndNeverPassesFourTenths) {
    bar->setFillAmount(0.39995f);
    step();
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.39995f + 0.001f / 60);
    step(2);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.4f);
    bar->setFillAmount(0.7f);  // as authored, say
    step();
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.4f);
}

TEST_F(GameInitTest, DuringTheLoadTheBarFollowsItNeverBackNorPastEightTenths) {
    engine().resources().addFile("Data/A.json", R"({"asset": "SoundData", "fields": {"AudioDatas": []}})");
    engine().resources().addFile("Scenes/Next.json", R"({"objects": [
        {"name": "Next", "components": [{"type": "AudioManager", "fields": {"m_AudioDataSO": "Data/A"}}]}]})");
    bar->setFillAmount(0.3f);
    boot->GameStart();
    std::vector<float> fills, progress;
    auto load = boot->asyncOperation;
    while (!load->isDone() && fills.size() < 20) {
        step();
        if (!load->isDone()) {
            fills.push_back(bar->fillAmount());
            progress.push_back(load->progress());
        }
    }
    // The GUI pass comes before the frame's load step, so the bar shows the
    // progress of the frame before; it keeps its 0.3 until the load passes it.
    EXPECT_THAT(progress, testing::ElementsAre(0.25f, 0.5f, 0.75f));
    EXPECT_THAT(fills, testing::ElementsAre(0.3f, 0.3f, 0.5f));
}

TEST_F(GameInitTest, APastEightTenthsFillIsClampedWhileLoading) {
    bar->setFillAmount(0.95f);
    boot->GameStart();
    step();
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.8f);
}

// Anywhere but first, the boot scene would load itself (or a scene before it)
// over and over: it says so and loads nothing.
TEST_F(GameInitTest, ABootSceneThatIsNotFirstLoadsNothingAndSaysWhy) {
    engine().scenes().setBuildList({"Scenes/Next", "Scenes/Boot"});
    ASSERT_TRUE(engine().scenes().loadSceneNow(1));
    GameInit* second = engine().createObject("GameInit").addComponent<GameInit>();
    step(1 + 6 + 60 + 5);
    EXPECT_FALSE(second->asyncOperation);
    EXPECT_EQ(SceneManager::activeSceneName(), "Boot");
    EXPECT_EQ(log().countContaining("GameInit is in Boot, the scene at build index 1; it loads build index 1 as the "
                                    "scene after the boot scene, so list Boot first in content/build.json"),
              1);
}

TEST_F(GameInitTest, WithoutABarTheBootStillLoads) {
    boot->progressSlider = nullptr;
    step(1 + 6 + 60 + 3);
    EXPECT_EQ(SceneManager::activeSceneName(), "Next");
}

}  // namespace
