/*
 * Edits a copy of the game's content on disk while an engine runs on it, and checks what
 * ContentWatch does about each save. The test calls checkNow() itself, steps a few frames so that
 * the effect can show, and then looks at the count of level starts, the identity of a loaded
 * template and the ContentProblems object.
 */
#include <gmock/gmock.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "apps/portlumen/watch/content_watch.h"
#include "engine/content/resources.h"
#include "engine/content/scene_loader.h"
#include "engine/events/events.h"
#include "engine/ui/text.h"
#include "tests/support/engine_test.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The game on a copy of its content, which the tests edit.
class ContentWatchTest : public testsupport::EngineTest {
  protected:
    ContentWatchTest() {
        content = fs::path(testing::TempDir()) / ("pl-watch-" + std::to_string(::getpid()));
        fs::remove_all(content);
        fs::copy(PL_TEST_CONTENT_DIR, content, fs::copy_options::recursive);
        EngineConfig c = testsupport::testConfig(log_);
        c.contentDir = content.string();
        restartEngine(std::move(c));
        // Added after the restart, so that it listens to the new engine, and before the scene is
        // loaded, so that the first level start is counted.
        engine().system<EventHub>().addListener([this](const GameEvent& e) {
            if (e.kind == "level_start") ++levelStarts;
        });
        engine().scenes().loadSceneNow(engine().scenes().buildIndexOf("GamePlay"));
        watch = std::make_unique<ContentWatch>(engine());
        step(5);
    }
    ~ContentWatchTest() override {
        // The watch was built on the engine and goes first, then the engine, and last the folder
        // they worked on.
        watch.reset();
        engine_.reset();
        fs::remove_all(content);
    }
    void append(const char* file, const std::string& text) { std::ofstream(content / file, std::ios::app) << text; }
    std::shared_ptr<const Template> choicePanel() {
        return engine().resources().loadTemplate("Prefabs/UI/ChoicePanel");
    }
    Text* problemsShown() {
        SceneObject* o = engine().findLiving("ContentProblems");
        return o ? o->getComponentInChildren<Text>() : nullptr;
    }

    fs::path content;
    std::unique_ptr<ContentWatch> watch;
    int levelStarts = 0;
};

// One run, as an author would go: a save that breaks the content, then the mend.
TEST_F(ContentWatchTest, ABrokenSaveIsShownOverTheOldContentAndItsMendReloadsTheLevel) {
    // Holding the old template keeps its memory in use, so a reloaded one cannot turn up at the
    // same address and the pointer comparisons below are reliable.
    auto before = choicePanel();
    ASSERT_EQ(levelStarts, 1);
    EXPECT_FALSE(watch->checkNow());  // nothing changed

    append("Prefabs/UI/ChoicePanel.json", "}");
    EXPECT_TRUE(watch->checkNow());
    step(3);
    EXPECT_EQ(levelStarts, 1);
    EXPECT_EQ(choicePanel(), before);
    ASSERT_NE(problemsShown(), nullptr);
    EXPECT_THAT(problemsShown()->text(), testing::HasSubstr("Prefabs/UI/ChoicePanel.json"));

    std::string text;
    {
        std::ifstream in(content / "Prefabs/UI/ChoicePanel.json");
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Takes off the brace appended above. The two newlines written next mean nothing in JSON, but
    // they make the file differ from both the broken and the first version.
    text.pop_back();
    std::ofstream(content / "Prefabs/UI/ChoicePanel.json") << text << "\n\n";
    EXPECT_TRUE(watch->checkNow());
    step(3);
    EXPECT_EQ(problemsShown(), nullptr);
    EXPECT_EQ(levelStarts, 2);
    EXPECT_NE(choicePanel(), before);
}

}  // namespace
