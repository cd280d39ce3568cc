#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/render/image_file.h"
#include "engine/render/null_backend.h"
#include "engine/render/offscreen_backend.h"
#include "engine/render/render_system.h"
#include "engine/storage/preferences.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/shared/ILevel.h"
#include "game/ui/panels/LevelCompletePanel.h"
#include "tests/game/levels/level_test.h"

using namespace engine;

namespace {

// The whole game in one scene: the six levels played from the first through
// the level-complete panel of the last, and on into the first again, tapping
// the real buttons (a second or two on the fixed clock):
//
//     build/release/tests/game/levels/game_levels_tests --gtest_filter='Scenario*'
//
// At every
// choice point the route picks the option that comes k-th in alphabetical
// order (k from PL_LEVEL_ROUTE, 0 unless set). Mini-games are won by the test
// double a second after they open.
//
// With PL_LEVEL_SHOTS set to a folder, the screen is also saved there at
// every change (and every PL_LEVEL_SHOTS_EVERY seconds), twelve frames to a
// sheet: a storyboard of the route.
class ScenarioTest : public leveltest::LevelTest {
  protected:
    ScenarioTest() {
        useMiniGameDoubles();
        if (const char* route = std::getenv("PL_LEVEL_ROUTE")) route_ = std::atoi(route);
        if (const char* dir = std::getenv("PL_LEVEL_SHOTS")) shots_ = dir;
        if (const char* every = std::getenv("PL_LEVEL_SHOTS_EVERY")) every_ = std::atof(every);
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
                shoot(route, trace.back());
                seen = trace.size();
                acted = engine().time().unscaledTime;
                lastShot_ = acted;
            } else if (every_ > 0 && engine().time().unscaledTime - lastShot_ >= every_) {
                lastShot_ = engine().time().unscaledTime;
                shoot(route, "");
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
                      << testing::PrintToString(
                             std::vector<std::string>(trace.begin() + static_cast<long>(from), trace.end()));
    }

    // Storyboard: frames at half size, twelve to a sheet, in reading order.
    void shoot(int route, const std::string& line) {
        if (shots_.empty()) return;
        (void)line;
        RenderSystem& render = engine().system<RenderSystem>();
        auto owned = std::make_unique<OffscreenRenderBackend>(1080, 1920);
        OffscreenRenderBackend& screen = *owned;
        render.setBackend(std::move(owned));
        step();
        const Texture& shot = screen.surface();
        constexpr int kW = 270, kH = 480, kCols = 4, kRows = 3;
        if (sheet_.rgba.empty()) sheet_ = Texture::filled(kW * kCols, kH * kRows, {0.1f, 0.1f, 0.1f, 1});
        int col = slot_ % kCols, row = slot_ / kCols;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                for (int c = 0; c < 4; ++c)
                    sheet_.rgba[static_cast<std::size_t>(((row * kH + y) * kW * kCols + col * kW + x) * 4 + c)] =
                        shot.rgba[static_cast<std::size_t>(((y * 4) * shot.width + x * 4) * 4 + c)];
        if (++slot_ == kCols * kRows) flushSheet(route);
        render.setBackend(std::make_unique<NullRenderBackend>());
    }
    void flushSheet(int route) {
        if (sheet_.rgba.empty()) return;
        std::filesystem::create_directories(shots_);
        char file[64];
        std::snprintf(file, sizeof file, "/route%d_%03d.png", route, sheets_++);
        savePng(sheet_, shots_ + file);
        sheet_ = {};
        slot_ = 0;
    }
    ~ScenarioTest() override { flushSheet(route_); }

    Texture sheet_;
    int slot_ = 0, sheets_ = 0;
    double every_ = 0;  // seconds between storyboard frames besides the changes
    std::string shots_;
    double lastShot_ = 0;
    int route_ = 0;
};

TEST_F(ScenarioTest, EveryLevelPlaysToItsEndAndTheLastLeadsBackToTheFirst) {
    const int route = route_;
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
        char id[24];
        std::snprintf(id, sizeof id, "level_%03d", level);
        expected.push_back(std::string("start ") + id);
        expected.push_back(std::string("complete ") + id);
    }
    expected.push_back("start level_001");
    EXPECT_EQ(analytics(), expected);
    EXPECT_EQ(log().texts(LogLevel::Warning), std::vector<std::string>{});
    EXPECT_EQ(log().texts(LogLevel::Error), std::vector<std::string>{});
}

}  // namespace
