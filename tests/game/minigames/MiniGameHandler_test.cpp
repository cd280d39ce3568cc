/*
 * Drives the handler that creates a mini-game from its template, hands it a win callback and
 * clears it away, with a test double in place of the real games. A request passes through two
 * waits: 0.2 s until the game is made, and 0.5 s from the win until its object is destroyed. The
 * tests win by calling the double's won callback directly, then look at the caller's callback, the
 * celebration, the sounds, the haptics and the log. Much of the checking is about requests that
 * overlap those waits.
 */
#include <gmock/gmock.h>

#include "engine/content/reflection.h"
#include "engine/content/resources.h"
#include "game/minigames/IMiniGames.h"
#include "game/minigames/MiniGameHandler.h"
#include "tests/game/support/game_test.h"
#include "tests/game/support/minigame_double.h"
#include "tools/alloc_counter/alloc_counter.h"

using namespace engine;
using testing::ElementsAre;
using Type = EnumClass::MiniGametype;

namespace {

using testsupport::MiniGameDouble;

// Notes each time the celebration object is activated.
class Celebration : public Component {
  public:
    // Null until the fixture sets it; an activation before that is not counted.
    int* plays = nullptr;
    void onEnable() override {
        if (plays) ++*plays;
    }
};

}  // namespace

namespace {

class MiniGameHandlerTest : public testsupport::GameTest {
  protected:
    // Registers a small in-memory template for five types, with the type's name as file name and
    // object name. Each root carries the double, and its position of (0, 5, 0) lets a test see
    // that placing the game under a parent keeps the template's local position.
    MiniGameHandlerTest() {
        for (const char* name : {"MiniGame_Infinity", "MiniGame_hitTheGreen", "FindKey_MINIGAME", "MiniGame_tapToFill",
                                 "CutTheSack_minigame"})
            engine().resources().addFile(
                std::string("Prefabs/MiniGames/") + name + ".json",
                std::string(R"({"name": ")") + name +
                    R"(", "position": [0, 5, 0], "components": [{"type": "MiniGameDouble"}]})");
        SceneObject& h = engine().createObject("MiniGameHandler");
        handler = h.addComponent<MiniGameHandler>();
        handler->fileLocation = "Prefabs/MiniGames/";
        handler->uiParent = &engine().createObject("UI");
        handler->gameobjectParent = &engine().createObject("World");
        SceneObject& p = engine().createObject("Confetti");
        p.addComponent<Celebration>()->plays = &celebrations;
        // Starts the count afresh after the confetti object is built, so that setup cannot pass
        // for a celebration.
        celebrations = 0;
        handler->particle = &p;
    }
    // Null while no game is active, and also when the active object carries no double.
    MiniGameDouble* game() const {
        SceneObject* o = handler->activeMiniGame.get();
        return o ? o->getComponent<MiniGameDouble>() : nullptr;
    }
    MiniGameHandler* handler = nullptr;
    int celebrations = 0;
};

TEST_F(MiniGameHandlerTest, CreatesTheGameAfterADelayAndClosesItAfterTheCallersCallback) {
    std::vector<std::string> order;
    handler->LoadMiniGame(
        Type::FindKey_MINIGAME, [&] { order.push_back("caller"); }, "Choose the correct key.");
    // At 60 frames a second 0.2 s is 12 frames: after 11 there is no game yet, and the 12th makes
    // it.
    step(11);
    EXPECT_EQ(game(), nullptr);
    step();  // 0.2 s
    ASSERT_NE(game(), nullptr);
    SceneObject& o = game()->object();
    EXPECT_EQ(o.name(), "FindKey_MINIGAME(Clone)");
    EXPECT_EQ(o.parent(), handler->gameobjectParent.get());
    EXPECT_EQ(o.transform().localPosition(), (Vec3{0, 5, 0}));
    EXPECT_EQ(game()->message, "Choose the correct key.");

    // The handle turns false once the object is destroyed, whereas the plain reference would
    // dangle.
    Handle<SceneObject> made(o);
    game()->won();
    // Checked with no frame in between: the caller's callback and the celebration both happen
    // inside the won call.
    EXPECT_THAT(order, ElementsAre("caller"));
    EXPECT_EQ(celebrations, 1);
    step();
    EXPECT_THAT(sounds(), ElementsAre("SFX_TaskComplete one-shot volume=1.00"));
    EXPECT_THAT(haptics(), ElementsAre(HapticKind::Success));
    // With the frame above this makes 29 after the win, and the object is still there; the 30th
    // completes 0.5 s and removes it.
    step(28);
    EXPECT_TRUE(made);
    step();  // 0.5 s after the win
    EXPECT_FALSE(made);
}

struct ParentCase {
    Type type;
    bool onUi;
};

// GoogleTest finds this by argument-dependent lookup and prints the type's name when a case fails,
// in place of raw bytes.
void PrintTo(const ParentCase& c, std::ostream* os) {
    *os << EnumClass::name(c.type);
}

class MiniGameParentTest : public MiniGameHandlerTest, public testing::WithParamInterface<ParentCase> {};

// The choice of parent depends on the type: three of the five go under the UI object and two under
// the world object.
TEST_P(MiniGameParentTest, PlacesEachTypeUnderItsParent) {
    handler->LoadMiniGame(GetParam().type, nullptr, "");
    advance(0.2);
    ASSERT_NE(game(), nullptr);
    EXPECT_EQ(game()->object().parent(), GetParam().onUi ? handler->uiParent.get() : handler->gameobjectParent.get());
}

INSTANTIATE_TEST_SUITE_P(Types, MiniGameParentTest,
                         testing::Values(ParentCase{Type::MiniGame_Infinity, true},
                                         ParentCase{Type::MiniGame_hitTheGreen, true},
                                         ParentCase{Type::FindKey_MINIGAME, false},
                                         ParentCase{Type::MiniGame_tapToFill, true},
                                         ParentCase{Type::CutTheSack_minigame, false}));

// A null callback is allowed; the handler has to check it before calling, and the rest of the win
// goes on as usual.
TEST_F(MiniGameHandlerTest, WithoutACallerCallbackTheWinStillCelebratesAndRemoves) {
    handler->LoadMiniGame(Type::MiniGame_tapToFill, nullptr, "Tap!");
    advance(0.2);
    Handle<SceneObject> made(game()->object());
    game()->won();
    advance(0.5);
    EXPECT_EQ(celebrations, 1);
    EXPECT_FALSE(made);
    EXPECT_THAT(sounds(), ElementsAre("SFX_TaskComplete one-shot volume=1.00"));
}

TEST_F(MiniGameHandlerTest, RequestsMadeWithinTheDelayAreEachMadeInTurnAndAskingAllocatesNothing) {
    // Warm: a request has come and gone.
    handler->LoadMiniGame(Type::MiniGame_tapToFill, nullptr, "Tap!");
    advance(0.2);
    ASSERT_TRUE(game());

    int firstWins = 0, secondWins = 0;
    // Both callbacks are built before the allocation count is read and then moved in, so only the
    // request itself is measured.
    std::function<void()> first = [&] { ++firstWins; };
    std::function<void()> second = [&] { ++secondWins; };
    const std::uint64_t before = allocations::total();
    handler->LoadMiniGame(Type::MiniGame_hitTheGreen, std::move(first), "first");
    EXPECT_EQ(allocations::total() - before, 0u) << "a level opening its game in a quiet frame";
    step(3);
    handler->LoadMiniGame(Type::MiniGame_Infinity, std::move(second), "second");  // before the first is made
    // The first game is due at frame 12 and the second, asked for 3 frames later, at frame 15.
    // This wait ends at frame 15, so both have been made and the second has replaced the first.
    advance(0.2);
    EXPECT_EQ(game()->object().name(), "MiniGame_Infinity(Clone)");
    EXPECT_EQ(game()->message, "second");
    // The text names the replaced game, which ties the count to the second request; the warm-up
    // game was not won either.
    EXPECT_EQ(log().countContaining("was started while MiniGame_hitTheGreen(Clone) was running"), 1);
    game()->won();
    advance(0.5);
    EXPECT_EQ(firstWins, 0);
    EXPECT_EQ(secondWins, 1);
}

TEST_F(MiniGameHandlerTest, AGameStartedWhileAnotherRunsReplacesItAndTheReplacedOneNeverCallsBack) {
    int firstWins = 0, secondWins = 0;
    handler->LoadMiniGame(
        Type::MiniGame_hitTheGreen, [&] { ++firstWins; }, "first");
    advance(0.2);
    Handle<SceneObject> first(game()->object());
    // Copied out because the replaced game's object is gone by the time the callback is used.
    std::function<void()> firstWon = game()->won;
    handler->LoadMiniGame(
        Type::MiniGame_Infinity, [&] { ++secondWins; }, "second");
    advance(0.2);
    EXPECT_FALSE(first);
    EXPECT_EQ(log().countContaining("was started while MiniGame_hitTheGreen(Clone) was running"), 1);
    Handle<SceneObject> second(game()->object());
    // A late win from a replaced game must do nothing: no caller's callback, no celebration and,
    // after the usual 0.5 s, no removal of the game now running.
    firstWon();
    advance(0.5);
    EXPECT_TRUE(second);
    EXPECT_EQ(firstWins, 0);
    EXPECT_EQ(celebrations, 0);
    game()->won();
    advance(0.5);
    EXPECT_FALSE(second);
    EXPECT_EQ(secondWins, 1);
}

// The second request is made inside the first game's win callback, so for a while both objects
// exist. A game that has been won no longer counts as running, which is why no warning is logged.
TEST_F(MiniGameHandlerTest, AGameStartedWhileTheLastOneLeavesStartsQuietly) {
    handler->LoadMiniGame(
        Type::FindKey_MINIGAME, [&] { handler->LoadMiniGame(Type::CutTheSack_minigame, nullptr, "next"); }, "first");
    advance(0.2);
    Handle<SceneObject> first(game()->object());
    game()->won();
    advance(0.2);
    EXPECT_TRUE(first) << "still on its way out";
    Handle<SceneObject> next(game()->object());
    EXPECT_EQ(game()->message, "next");
    EXPECT_EQ(log().countContaining("was started while"), 0);
    // Completes the 0.5 s since the first win. The removal has to take the game that was won, not
    // whichever is active by then.
    advance(0.3);
    EXPECT_FALSE(first);
    EXPECT_TRUE(next);
}

TEST_F(MiniGameHandlerTest, AMissingTemplateIsReportedAndNeverCallsBack) {
    handler->fileLocation = "Prefabs/Nowhere/";
    bool called = false;
    handler->LoadMiniGame(
        Type::FindKey_MINIGAME, [&] { called = true; }, "");
    // Well past the 0.2 s delay, so the failed load has certainly been tried.
    advance(1);
    EXPECT_EQ(log().count("File Not Found"), 1);
    EXPECT_FALSE(handler->activeMiniGame);
    EXPECT_FALSE(called);
}

TEST_F(MiniGameHandlerTest, ARootWithoutAMiniGameIsATemplateErrorAndTheObjectStays) {
    // Replaces the fixture's template with one whose root has no components. The object is still
    // made and stays active, and the error is reported once.
    engine().resources().addFile("Prefabs/MiniGames/MiniGame_Infinity.json", R"({"name": "Empty"})");
    handler->LoadMiniGame(Type::MiniGame_Infinity, nullptr, "");
    advance(1);
    EXPECT_TRUE(handler->activeMiniGame);
    EXPECT_EQ(log().countContaining("has no mini-game component"), 1);
}

// This entry takes its type from the miniGametype field and supplies its own message and callback;
// the callback can be seen only through its log line.
TEST_F(MiniGameHandlerTest, TheTestEntryReusesOneCallback) {
    handler->miniGametype = Type::MiniGame_tapToFill;
    handler->LoadMiniGame_test();
    advance(0.2);
    EXPECT_EQ(game()->message, "minigame");
    game()->won();
    EXPECT_EQ(log().count("Mini Game Event Complete Called"), 1);
}

}  // namespace
