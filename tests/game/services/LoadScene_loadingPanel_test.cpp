/*
 * Builds a small loading scene and gameplay scene from JSON text, then steps frames and reads what
 * the panel shows. The online path follows a load spread over six frames, the offline path stops
 * at a panel with a retry button. The reachability recorder supplies the network answer, which the
 * tests set before start() because the panel may ask only once.
 */
#include <gmock/gmock.h>

#include "engine/content/resources.h"
#include "engine/content/scene_loader.h"
#include "engine/services/recorders.h"
#include "engine/services/services.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/services/LoadScene_loadingPanel.h"
#include "tests/support/engine_test.h"

using namespace engine;
using testing::ElementsAre;

namespace {

// A loading scene whose panel loads a small "GamePlay" in six steps.
class LoadingPanelTest : public testsupport::EngineTest {
  protected:
    // Only registers the files and the build list. The loading scene itself is opened by start(),
    // which leaves a test room to choose the network answer first.
    LoadingPanelTest() {
        auto& files = engine().resources();
        // Each "ref" points at the "id" of another object in this scene. The offline panel begins
        // inactive, and its button calls LoadSceneByName on the panel component with "GamePlay" as
        // argument.
        files.addFile("Scenes/Loading.json", R"({"objects": [
            {"name": "Loading", "id": "loading", "components": [{"type": "LoadScene_loadingPanel", "fields": {
                "_fillImage": {"ref": "fill"}, "_loding": {"ref": "label"}, "noInternetCheckPanel": {"ref": "offline"}}}],
             "children": [
                {"name": "Fill", "id": "fill", "components": [{"type": "Image", "fields": {"type": "filled", "fillAmount": 0}}]},
                {"name": "Label", "id": "label", "components": [{"type": "Text"}]},
                {"name": "Offline", "id": "offline", "active": false, "children": [
                    {"name": "Retry", "components": [{"type": "Image"}, {"type": "Button", "fields": {"onClick": [
                        {"target": "loading", "component": "LoadScene_loadingPanel", "method": "LoadSceneByName",
                         "argument": "GamePlay"}]}}]}]}]}]})");
        // Three components with three different data assets give the load three separate asset
        // steps; changing their number changes the fractions expected below.
        files.addFile("Scenes/GamePlay.json", R"({"objects": [{"name": "GameManager", "components": [
            {"type": "AudioManager", "fields": {"m_AudioDataSO": "Data/A"}},
            {"type": "AudioManager", "fields": {"m_AudioDataSO": "Data/B"}},
            {"type": "AudioManager", "fields": {"m_AudioDataSO": "Data/C"}}]}]})");
        for (const char* name : {"Data/A.json", "Data/B.json", "Data/C.json"})
            files.addFile(name, R"({"asset": "SoundData", "fields": {"AudioDatas": []}})");
        engine().scenes().setBuildList({"Scenes/Loading", "Scenes/GamePlay"});
        engine().scenes().setLoadBudget({1, 0});  // a step a frame: each one seen
    }
    void start() {
        EXPECT_TRUE(engine().scenes().loadSceneNow(0)) << testing::PrintToString(log().texts());
        // Looked up again on each start, since loading a scene replaces the object that an earlier
        // pointer referred to.
        panel = engine().findObjectOfType<LoadScene_loadingPanel>();
    }
    ReachabilityRecorder& reachability = Services::of(engine()).use<ReachabilityRecorder>();
    LoadScene_loadingPanel* panel = nullptr;
};

TEST_F(LoadingPanelTest, OnlineItShowsTheProgressAsAFillAndATruncatedPercentage) {
    start();
    std::vector<std::string> labels;
    std::vector<float> fills;
    while (SceneManager::activeSceneName() == "Loading" && frame() < 30) {
        step();
        // The step just run may have switched scenes. The panel then no longer belongs to the
        // active scene, so its widgets must not be read.
        if (SceneManager::activeSceneName() != "Loading") break;
        labels.push_back(panel->_loding->text());
        fills.push_back(panel->_fillImage->fillAmount());
    }
    // Listing, three data assets, the scene file, putting it in place: a
    // sixth of the work each. The last frame, at 5/6, ends in the new scene.
    EXPECT_THAT(labels, ElementsAre("0 %", "16 %", "33 %", "50 %", "66 %"));
    // The label drops the fraction while the fill keeps it: 4/6 is 66.67 percent, shown as "66 %",
    // not "67 %".
    EXPECT_THAT(fills, ElementsAre(0.0f, 1 / 6.0f, 2 / 6.0f, 3 / 6.0f, 4 / 6.0f));
    EXPECT_EQ(SceneManager::activeSceneName(), "GamePlay");
}

TEST_F(LoadingPanelTest, OfflineItShowsThePanelAndWaitsUntilRetried) {
    reachability.setAnswer(NetworkReachability::NotReachable);
    start();
    step(120);
    EXPECT_EQ(SceneManager::activeSceneName(), "Loading");
    ASSERT_NE(engine().find("Offline"), nullptr);
    EXPECT_EQ(reachability.queries(), 1);  // asked once, not again

    SceneObject* retry = engine().find("Loading/Offline/Retry");
    ASSERT_NE(retry, nullptr);
    // The recorder still answers NotReachable here, so the retry does not depend on the network
    // coming back. A single step then reaches the new scene, unlike the six frames of the online
    // path.
    retry->getComponent<Button>()->onClick.invoke();
    step();
    EXPECT_EQ(SceneManager::activeSceneName(), "GamePlay");
}

TEST_F(LoadingPanelTest, BothKindsOfNetworkCountAsOnline) {
    for (auto kind :
         {NetworkReachability::ReachableViaCarrierDataNetwork, NetworkReachability::ReachableViaLocalAreaNetwork}) {
        reachability.setAnswer(kind);
        start();
        // One step for each sixth of the work, so the sixth ends in the new scene. The second pass
        // of the loop goes back to the loading scene first.
        step(6);
        EXPECT_EQ(SceneManager::activeSceneName(), "GamePlay");
    }
}

}  // namespace
