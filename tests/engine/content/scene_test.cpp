/*
 * Drives scene changes from start to end on a real engine whose scene files are added in memory.
 * Most tests request a load, step the engine frame by frame, and check progress, step names, log
 * lines and which objects exist. The fixtures set a budget of one preparation step a frame, so the
 * expected progress lists depend on it. Later tests follow the lifetime of assets through weak
 * pointers, and the last one reads build settings from a real directory.
 */
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "engine/content/resources.h"
#include "engine/content/scene_loader.h"
#include "engine/content/template.h"
#include "tests/engine/content/reflected_fixtures.h"
#include "tests/engine/core/recorder.h"
#include "tests/support/engine_test.h"

using namespace engine;
using testing::ElementsAre;
using testsupport::addRecorder;

namespace {

// Every test starts with Boot active at index 0 and GamePlay waiting at index 1.
class SceneTest : public testsupport::EngineTest {
  protected:
    SceneTest() {
        engine().resources().addFile("Scenes/Boot.json", R"({"objects": [{"name": "BootThing"}]})");
        engine().resources().addFile(
            "Scenes/GamePlay.json",
            R"({"objects": [{"name": "GameManager"}, {"name": "Level", "children": [{"name": "Stage"}]}]})");
        engine().scenes().setBuildList({"Scenes/Boot", "Scenes/GamePlay"});
        engine().scenes().setLoadBudget({1, 0});  // a step a frame: each one seen
        // EXPECT is used because the fatal ASSERT macros contain a return, which a constructor
        // can't have.
        EXPECT_TRUE(engine().scenes().loadSceneNow(0));
    }
};

TEST_F(SceneTest, LoadingReplacesEverythingButKeptObjectsAtTheEndOfTheFrame) {
    SceneObject& keeper = engine().createObject("Keeper");
    engine().keepOnSceneChange(keeper);
    addRecorder(*engine().find("BootThing"), events, "boot");
    Handle<SceneObject> boot(engine().find("BootThing"));
    // One frame runs first and its events are dropped, so the list checked below holds only the
    // frame in which the scene changes.
    step();
    events.clear();

    EXPECT_TRUE(SceneManager::loadScene("GamePlay"));
    EXPECT_TRUE(boot);  // still there for the rest of this frame
    step();
    EXPECT_FALSE(boot);
    // The old scene gets its full frame, update to GUI, before it is disabled and destroyed.
    EXPECT_THAT(events, ElementsAre("boot:update@2", "boot:lateUpdate@2", "boot:onGUI@2", "boot:onDisable@2",
                                    "boot:onDestroy@2"));
    EXPECT_NE(engine().find("Keeper"), nullptr);
    EXPECT_NE(engine().find("Level/Stage"), nullptr);
    EXPECT_EQ(engine().find("GameManager")->name(), "GameManager");  // scene objects keep their names
    EXPECT_EQ(SceneManager::activeSceneName(), "GamePlay");
    EXPECT_EQ(SceneManager::activeSceneIndex(), 1);
}

// Progress at the start of each frame until the load is done.
std::vector<float> progressUntilDone(const AsyncSceneLoad& op, const std::function<void()>& eachFrame = {}) {
    std::vector<float> progress;
    // The limit of 20 ends the loop for a load that would never finish. Progress is read before
    // each step, so the final 1.0 is never in the list.
    while (!op.isDone() && !op.failed() && progress.size() < 20) {
        progress.push_back(op.progress());
        if (eachFrame) eachFrame();
        Engine::current().step();
    }
    return progress;
}

TEST_F(SceneTest, AnAsynchronousLoadStepsThroughItsPreparationAndThenReplacesTheScene) {
    auto op = SceneManager::loadSceneAsync(1);
    ASSERT_NE(op, nullptr);
    // The callback checks at the start of each frame that the old scene is still in place during
    // the preparation.
    auto progress = progressUntilDone(*op, [&] { EXPECT_NE(engine().find("BootThing"), nullptr); });
    // Listing, the scene file, putting it in place: one step a frame.
    EXPECT_THAT(progress, ElementsAre(0.0f, 1 / 3.0f, 2 / 3.0f));
    EXPECT_THAT(op->preparation().names(), ElementsAre("list what Scenes/GamePlay needs", "Scenes/GamePlay (scene)",
                                                       "put Scenes/GamePlay in place"));
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(engine().find("BootThing"), nullptr);
    EXPECT_NE(engine().find("GameManager"), nullptr);
}

// Adds a scene with assets at two removes: Gate names Data/Warm itself, while Data/Cold is reached
// only through the Shed template, which is placed twice. The list is set anew with Harbour as a
// third scene.
class ScenePreparationTest : public SceneTest {
  protected:
    ScenePreparationTest() {
        auto& files = engine().resources();
        files.addFile("Data/Warm.json", R"({"asset": "Palette", "fields": {"name": "warm"}})");
        files.addFile("Data/Cold.json", R"({"asset": "Palette", "fields": {"name": "cold"}})");
        files.addFile("Prefabs/Shed.json",
                      R"({"name": "Shed", "components": [{"type": "Door", "fields": {"palette": "Data/Cold"}}]})");
        files.addFile("Scenes/Harbour.json", R"({"objects": [
            {"name": "Gate", "components": [{"type": "Door", "fields": {"palette": "Data/Warm", "knob": {"ref": "shed"}}}]},
            {"template": "Prefabs/Shed", "id": "shed"},
            {"name": "Yard", "children": [{"template": "Prefabs/Shed", "name": "Shed2"}]}]})");
        engine().scenes().setBuildList({"Scenes/Boot", "Scenes/GamePlay", "Scenes/Harbour"});
    }
};

TEST_F(ScenePreparationTest, EveryAssetAndTemplateIsAStepOfItsOwnBeforeWhatNeedsIt) {
    auto op = SceneManager::loadSceneAsync("Harbour");
    auto progress = progressUntilDone(*op);
    // Cold comes before Shed, and Shed before the scene, since each is needed by the next. Shed is
    // placed twice but prepared once, which leaves six steps and progress in sixths.
    EXPECT_THAT(op->preparation().names(),
                ElementsAre("list what Scenes/Harbour needs", "Data/Warm (Palette)", "Data/Cold (Palette)",
                            "Prefabs/Shed (template)", "Scenes/Harbour (scene)", "put Scenes/Harbour in place"));
    EXPECT_THAT(progress, ElementsAre(0.0f, 1 / 6.0f, 2 / 6.0f, 3 / 6.0f, 4 / 6.0f, 5 / 6.0f));
    ASSERT_TRUE(op->isDone());
    EXPECT_EQ(engine().find("Gate")->getComponent<fixtures::Door>()->palette->name, "warm");
    EXPECT_EQ(engine().find("Yard/Shed2")->getComponent<fixtures::Door>()->palette->name, "cold");
}

TEST_F(ScenePreparationTest, ALargerBudgetTakesFewerFrames) {
    // Six steps at three a frame take two frames, which begin at 0 and 3/6.
    engine().scenes().setLoadBudget({3, 0});
    auto op = SceneManager::loadSceneAsync("Harbour");
    EXPECT_THAT(progressUntilDone(*op), ElementsAre(0.0f, 0.5f));
    EXPECT_TRUE(op->isDone());
}

TEST_F(ScenePreparationTest, AMissingAssetFailsTheLoadWithItsPlaceInTheScene) {
    // Adding a file under a path already in use replaces the fixture's Shed with one whose palette
    // doesn't exist.
    engine().resources().addFile(
        "Prefabs/Shed.json",
        R"({"name": "Shed", "components": [{"type": "Door", "fields": {"palette": "Data/Lost"}}]})");
    auto op = SceneManager::loadSceneAsync("Harbour");
    progressUntilDone(*op);
    EXPECT_TRUE(op->failed());
    EXPECT_NE(engine().find("BootThing"), nullptr);
    // The message names the template's file and the place inside it, not the scene that uses the
    // template.
    EXPECT_EQ(log().countContaining("Shed.json: /components/0/fields/palette: there is no Palette 'Data/Lost'"), 1)
        << testing::PrintToString(log().texts());
}

TEST_F(ScenePreparationTest, ASceneChangeFreesWhatOnlyTheOldSceneUsedAndKeepsWhatTheNewOneNames) {
    ASSERT_TRUE(SceneManager::loadScene("Harbour"));
    step();
    // A weak pointer watches the asset without keeping it alive, and the strong one in the result
    // is gone by the end of the statement. Whatever is still there afterwards is held by the
    // engine.
    std::weak_ptr<const void> warm = engine().resources().tryLoad(typeid(fixtures::Palette), "Data/Warm").asset;
    // Named by the scene, held by nothing once the scene is in place: kept.
    std::weak_ptr<const void> shed = engine().resources().tryLoad(typeid(Template), "Prefabs/Shed").asset;
    EXPECT_FALSE(shed.expired());
    ASSERT_TRUE(SceneManager::loadScene("Boot"));
    step();  // the old objects are freed at the end of the next frame, and their assets then
    step();
    EXPECT_TRUE(warm.expired());
    EXPECT_TRUE(shed.expired());
}

TEST_F(ScenePreparationTest, ATemplateMadeReadyAheadTakesAStepAFrameAndHoldsWhatItLoadedUntilLetGo) {
    engine().scenes().setLoadBudget({4, 0});  // with no scene load: still one step a frame
    auto ahead = engine().scenes().prepareTemplate("Prefabs/Shed");
    // Asking again for the same path gives the preparation already under way, not a second one.
    EXPECT_EQ(engine().scenes().prepareTemplate("Prefabs/Shed"), ahead);
    std::vector<float> progress;
    while (!ahead->isDone() && progress.size() < 10) {
        step();
        // Read after the step here, unlike in progressUntilDone, so the list starts at 1/3 and
        // ends with 1.
        progress.push_back(ahead->progress());
    }
    EXPECT_THAT(progress, ElementsAre(1 / 3.0f, 2 / 3.0f, 1.0f));
    // Nothing but the preparation holds the palette, and the scene does not name it.
    std::weak_ptr<const void> cold = engine().resources().tryLoad(typeid(fixtures::Palette), "Data/Cold").asset;
    engine().scenes().releaseUnusedAssets();
    step(2);
    // A release of unused assets must pass over what a preparation still holds, even once it is
    // done.
    EXPECT_FALSE(cold.expired());

    auto taken = engine().scenes().takePreparedTemplate("Prefabs/Shed");
    ASSERT_EQ(taken, ahead);
    // Taking hands the preparation over, so a second take finds nothing.
    EXPECT_EQ(engine().scenes().takePreparedTemplate("Prefabs/Shed"), nullptr);
    std::shared_ptr<const Template> shed = taken->finish();
    ASSERT_NE(shed, nullptr);
    EXPECT_EQ(shed->roots().at(0).name, "Shed");
    // `taken` and `ahead` share one preparation, so both must go, and the template with them,
    // before the release can free the palette.
    taken.reset();
    ahead.reset();
    shed.reset();
    engine().scenes().releaseUnusedAssets();
    step();
    EXPECT_TRUE(cold.expired());
}

TEST_F(ScenePreparationTest, APreparationWaitsForASceneLoadAndGoesUntakenWhenTheSceneChanges) {
    auto ahead = engine().scenes().prepareTemplate("Prefabs/Shed");
    auto load = SceneManager::loadSceneAsync("GamePlay");
    step();
    // The frame's work went to the scene load, and the preparation has not moved.
    EXPECT_EQ(ahead->progress(), 0.0f);
    progressUntilDone(*load);
    ASSERT_TRUE(load->isDone());
    // The scene change drops the engine's hold on the preparation, but `ahead` still owns it and
    // can finish it.
    EXPECT_EQ(engine().scenes().takePreparedTemplate("Prefabs/Shed"), nullptr);
    // The one that was under way finishes when asked.
    EXPECT_NE(ahead->finish(), nullptr);
}

TEST_F(ScenePreparationTest, ATemplateMissingItsAssetIsPreparedToNothingAndSaysNothing) {
    engine().resources().addFile(
        "Prefabs/Shed.json",
        R"({"name": "Shed", "components": [{"type": "Door", "fields": {"palette": "Data/Lost"}}]})");
    auto ahead = engine().scenes().prepareTemplate("Prefabs/Shed");
    // The missing palette yields null with an empty log, whereas the same fault in a scene load is
    // logged as an error. Callers have to check the result.
    EXPECT_EQ(ahead->finish(), nullptr);
    EXPECT_THAT(log().texts(), testing::IsEmpty());
}

// Needs no engine, as the steps are plain functions run by hand.
TEST(ScenePreparationSteps, AStepInSlicesRunsUntilDoneAndShowsItsPartInTheProgress) {
    ScenePreparation p;
    int slices = 0;
    p.add("read", [] {});
    // A slice returns how much of its step is done, and 1 ends the step. The calls give 0.25, 0.5
    // and then 1.
    p.addInSlices("draw", [&] { return ++slices == 3 ? 1.0f : 0.25f * static_cast<float>(slices); });
    EXPECT_TRUE(p.has("draw"));
    EXPECT_FALSE(p.has("paint"));
    std::vector<float> progress;
    while (p.runNext()) progress.push_back(p.progress());
    // With two steps each counts for half: 0.5 after "read", then (1 + 0.25) / 2 = 0.625, (1 +
    // 0.5) / 2 = 0.75 and 1. A fifth runNext returns false and ends the loop.
    EXPECT_THAT(progress, ElementsAre(0.5f, 0.625f, 0.75f, 1.0f));
    EXPECT_EQ(slices, 3);
    EXPECT_TRUE(p.finished());
}

// The fixture's budget of one step a frame doesn't hold back a plain load, which is complete after
// a single step.
TEST_F(ScenePreparationTest, APlainLoadDoesAllItsStepsInOneFrame) {
    EXPECT_TRUE(SceneManager::loadScene("Harbour"));
    step();
    EXPECT_NE(engine().find("Yard/Shed2"), nullptr);
    // A path that climbs with ".." is refused even though it would lead to a scene that exists.
    EXPECT_FALSE(engine().scenes().loadScenePathNow("Prefabs/../Scenes/Boot"));
    EXPECT_TRUE(engine().scenes().loadScenePathNow("Scenes/Boot"));
    // A scene loaded by path has no index, even when the build list contains it, but it keeps its
    // short name.
    EXPECT_EQ(SceneManager::activeSceneIndex(), -1);
    EXPECT_EQ(SceneManager::activeSceneName(), "Boot");
}

TEST_F(SceneTest, UnknownScenesAreRefusedWithAnError) {
    EXPECT_FALSE(SceneManager::loadScene("Credits"));
    EXPECT_FALSE(SceneManager::loadScene(7));
    EXPECT_EQ(SceneManager::loadSceneAsync(-1), nullptr);
    // One error for each refusal: a name not in the list, an index past its two scenes, and a
    // negative index.
    EXPECT_EQ(log().texts(LogLevel::Error).size(), 3u);
    // A frame later Boot is still there, so no refused request was left waiting.
    step();
    EXPECT_NE(engine().find("BootThing"), nullptr);
}

TEST_F(SceneTest, ASceneThatFailsToLoadLeavesTheCurrentOneAndNeverCompletes) {
    engine().resources().addFile("Scenes/GamePlay.json", R"({"objects": [{"name": 5}]})");
    auto op = SceneManager::loadSceneAsync("GamePlay");
    // Six frames are more than the three steps a good load of this scene takes.
    step(6);
    EXPECT_TRUE(op->failed());
    // A failed load never reports done, so a loop that waits for one has to test failed() as well.
    EXPECT_FALSE(op->isDone());
    EXPECT_NE(engine().find("BootThing"), nullptr);
    EXPECT_EQ(log().countContaining("/objects/0/name: expected a text"), 1);
}

TEST(BuildSettings, GiveTheSceneListAndTheApplicationIdentity) {
    namespace fs = std::filesystem;
    // The process id keeps test runs at the same time out of each other's directory.
    fs::path dir = fs::temp_directory_path() / ("pl-build-" + std::to_string(::getpid()));
    fs::create_directories(dir / "Scenes");
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // the engine below reads it.
    std::ofstream(dir / "build.json")
        << R"({"application": {"identifier": "com.example.test", "version": "2.3.4"}, "scenes": ["Scenes/A", "Scenes/B"]})";
    auto log = std::make_shared<RecordingLogSink>();
    {
        // Each engine has a block of its own and is gone before the next one starts on a rewritten
        // build.json.
        EngineConfig c = testsupport::testConfig(log);
        c.contentDir = dir.string();
        Engine e(std::move(c));
        EXPECT_EQ(Application::identifier(), "com.example.test");
        EXPECT_EQ(Application::version(), "2.3.4");
        // The short name is enough to find "Scenes/B", second in the list and so at index 1.
        EXPECT_EQ(e.scenes().buildIndexOf("B"), 1);
    }
    std::ofstream(dir / "build.json") << R"({"scenes": ["../outside"]})";
    {
        EngineConfig c = testsupport::testConfig(log);
        c.contentDir = dir.string();
        Engine e(std::move(c));
        // One bad entry empties the list, and the problem is both logged and kept for the caller
        // to read.
        EXPECT_TRUE(e.scenes().buildList().empty());
        EXPECT_EQ(log->countContaining("build.json: /scenes/0: expected a resource path"), 1);
        EXPECT_THAT(e.buildSettingsProblem(), testing::HasSubstr("/scenes/0: expected a resource path"));
    }
    // A scene listed twice, or two with one name, would be loaded in place of the other.
    for (auto [list, problem] :
         {std::pair{R"(["Scenes/Boot", "Scenes/B", "Scenes/Boot"])",
                    "build.json: /scenes/2: 'Scenes/Boot' is listed a second time (first at /scenes/0)"},
          std::pair{R"(["Scenes/Boot", "Other/Boot"])",
                    "build.json: /scenes/1: 'Other/Boot' has the name 'Boot' of 'Scenes/Boot' at /scenes/0"}}) {
        std::ofstream(dir / "build.json") << R"({"scenes": )" << list << "}";
        EngineConfig c = testsupport::testConfig(log);
        c.contentDir = dir.string();
        Engine e(std::move(c));
        // The first of two clashing scenes isn't kept either: the list is empty, and the message
        // gives both places.
        EXPECT_TRUE(e.scenes().buildList().empty());
        EXPECT_THAT(e.buildSettingsProblem(), testing::HasSubstr(problem));
    }
    // The version is a number too large for a double, which makes the whole file unreadable, so
    // the valid scene list beside it is lost too and the error points at the top.
    std::ofstream(dir / "build.json") << R"({"scenes": ["Scenes/A"], "application": {"version": 1e999}})";
    {
        EngineConfig c = testsupport::testConfig(log);
        c.contentDir = dir.string();
        Engine e(std::move(c));
        EXPECT_TRUE(e.scenes().buildList().empty());
        EXPECT_THAT(e.buildSettingsProblem(), testing::HasSubstr("build.json: /: not valid JSON"));
    }
    fs::remove_all(dir);
}

}  // namespace
