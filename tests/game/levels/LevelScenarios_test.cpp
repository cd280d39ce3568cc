#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "core/GameManager.h"
#include "core/LevelManager.h"
#include "engine/core/preferences.h"
#include "engine/render/null_backend.h"
#include "engine/render/offscreen_backend.h"
#include "engine/render/render_system.h"
#include "levels/ILevel.h"
#include "tests/game/levels/level_test.h"
#include "ui/panels/LevelCompletePanel.h"

using namespace engine;

namespace {

// The six levels played from the first through the level-complete panel of
// the last, and on into the first again, tapping the real buttons. Route k
// picks, at every choice point, the option that comes k-th in alphabetical
// order, so the three routes cover every option. Mini-games are won by the
// test double a second after they open.
//
// With PL_LEVEL_SHOTS set to a folder, every change on screen is also saved
// there as a PNG (route, level and trace line in the name): a storyboard.
class ScenarioTest : public leveltest::LevelTest, public testing::WithParamInterface<int> {
protected:
    ScenarioTest() {
        if (const char* dir = std::getenv("PL_LEVEL_SHOTS")) shots_ = dir;
    }

    std::string levelName() {
        ILevel* level = levels().currentLevel();
        return level ? level->getObject()->name() : "";
    }

    // Plays the current level until its level-complete panel is up; the
    // trace lines it added, or a failure.
    void playLevel(int route) {
        std::size_t from = trace.size();
        double until = engine().time().unscaledTime + 400;
        double acted = -1;  // when the thing on screen last changed
        std::size_t seen = trace.size();
        while (engine().time().unscaledTime < until) {
            step();
            if (trace.size() != seen) {
                for (std::size_t i = seen; i < trace.size(); ++i) shoot(route, trace[i]);
                seen = trace.size();
                acted = engine().time().unscaledTime;
            }
            double waited = engine().time().unscaledTime - acted;
            if (engine().findLiving("LevelCompletePanel")) return;
            if (waited < 1.0) continue;  // a player reads first
            std::vector<std::string> options = choicesShown();
            if (!options.empty()) {
                std::vector<std::string> sorted = options;
                std::sort(sorted.begin(), sorted.end());
                pick(sorted[static_cast<std::size_t>(route) % sorted.size()]);
                acted = engine().time().unscaledTime + 1e9;  // until the trace moves
            } else if (miniGame() && miniGame()->won) {
                winMiniGame();
            }
        }
        ADD_FAILURE() << levelName() << " did not end; its last lines:\n"
                      << testing::PrintToString(std::vector<std::string>(trace.begin() + static_cast<long>(from),
                                                                         trace.end()));
    }

    void shoot(int route, const std::string& line) {
        if (shots_.empty()) return;
        RenderSystem& render = engine().system<RenderSystem>();
        auto owned = std::make_unique<OffscreenRenderBackend>(540, 960);
        OffscreenRenderBackend& screen = *owned;
        render.setBackend(std::move(owned));
        step();
        std::string name = line;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        std::filesystem::create_directories(shots_);
        static int n = 0;
        char file[64];
        std::snprintf(file, sizeof file, "/r%d_%04d_", route, n++);
        screen.savePng(shots_ + file + levelName() + "_" + name.substr(0, 60) + ".png");
        render.setBackend(std::make_unique<NullRenderBackend>());
    }

    std::string shots_;
};

TEST_P(ScenarioTest, EveryLevelPlaysToItsEndAndTheLastLeadsBackToTheFirst) {
    const int route = GetParam();
    watch();
    step(2);  // the game manager loads the stored level a frame after it starts
    for (int level = 1; level <= 6; ++level) {
        SCOPED_TRACE("Level_" + std::to_string(level));
        ASSERT_EQ(levelName(), "Level_" + std::to_string(level) + "(Clone)");
        std::size_t from = trace.size();
        playLevel(route);
        if (HasFailure()) return;
        std::vector<std::string> lines(trace.begin() + static_cast<long>(from), trace.end());
        auto count = [&](const std::string& part) {
            return std::count_if(lines.begin(), lines.end(),
                                 [&](const std::string& l) { return l.find(part) != std::string::npos; });
        };
        EXPECT_GE(count("choices ["), 1);
        EXPECT_GE(count("bubble "), 1);
        EXPECT_EQ(count("level complete"), 1);
        advance(1.0);
        tap(engine().findLiving("LevelCompletePanel")->getComponent<LevelCompletePanel>()->next_btn->object());
        advance(0.3);
    }
    EXPECT_EQ(levelName(), "Level_1(Clone)");
    EXPECT_EQ(Prefs::getInt("PlayerPrebs_currentLevel"), 0);
    std::vector<std::string> expected;
    for (int level = 1; level <= 6; ++level) {
        char id[16];
        std::snprintf(id, sizeof id, "level_%03d", level);
        expected.push_back(std::string("start ") + id);
        expected.push_back(std::string("complete ") + id);
    }
    expected.push_back("start level_001");
    EXPECT_EQ(analytics(), expected);
    EXPECT_EQ(log().texts(LogLevel::Warning), std::vector<std::string>{});
    EXPECT_EQ(log().texts(LogLevel::Error), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Routes, ScenarioTest, testing::Values(0, 1, 2),
                         [](const testing::TestParamInfo<int>& p) { return "Route" + std::to_string(p.param); });

}  // namespace
