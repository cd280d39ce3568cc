/*
 * Checks the text, order and values of the analytics events, and the conditions under which
 * sending is refused. The controller is used through static calls and keeps state between them, so
 * the fixture resets it around each test and installs a recorder in the engine's services. Tests
 * then call the controller and compare what the recorder received. Two tests replace that set-up:
 * one restarts the engine to imitate new launches, the other installs an SDK that never gets
 * ready.
 */
#include <gmock/gmock.h>

#include "engine/services/recorders.h"
#include "engine/services/services.h"
#include "engine/storage/preferences.h"
#include "game/services/GameAnalyticsController.h"
#include "tests/support/engine_test.h"

using namespace engine;
using testing::ElementsAre;
using GA = GameAnalyticsController;

namespace {

class GameAnalyticsTest : public testsupport::EngineTest {
  protected:
    GameAnalyticsTest() {
        // The controller's static state outlives a fixture. Without a reset here and in the
        // destructor, one test's initialisation would leak into the next.
        GA::ResetForTests();
        recorder = &Services::of(engine()).use<AnalyticsRecorder>();
    }
    ~GameAnalyticsTest() override { GA::ResetForTests(); }
    // Flattens each recorded event into one line of text in sending order, so one ElementsAre
    // checks ids, values and order together.
    std::vector<std::string> sent() const {
        std::vector<std::string> out;
        for (const auto& e : recorder->events()) out.push_back(e.text());
        return out;
    }
    AnalyticsRecorder* recorder = nullptr;
};

struct IdCase {
    int level;
    const char* id;
};

// gtest finds this by the argument's namespace and prints the level as the parameter, instead of
// the raw bytes of the struct.
void PrintTo(const IdCase& c, std::ostream* os) {
    *os << c.level;
}

class LevelIdTest : public testing::TestWithParam<IdCase> {};

// Numbers are padded with zeros to three digits and longer ones are kept whole. The sign stands
// outside the padding, so -1 gives level_-001. The formatter takes zero and negatives, which the
// logging calls refuse.
TEST_P(LevelIdTest, HasAtLeastThreeDigits) {
    EXPECT_EQ(GA::Utility::GetLevelNumberInEventFormat(GetParam().level), GetParam().id);
}

// INT32_MIN is the awkward case, because its magnitude does not fit in an int and a plain negation
// would overflow.
INSTANTIATE_TEST_SUITE_P(Ids, LevelIdTest,
                         testing::Values(IdCase{1, "level_001"}, IdCase{7, "level_007"}, IdCase{42, "level_042"},
                                         IdCase{1000, "level_1000"}, IdCase{1234, "level_1234"},
                                         IdCase{-1, "level_-001"}, IdCase{0, "level_000"},
                                         IdCase{INT32_MAX, "level_2147483647"},
                                         IdCase{INT32_MIN, "level_-2147483648"}));

TEST_F(GameAnalyticsTest, LevelAndStageEventsCarryTheirIdsInOrder) {
    GA::LevelBasedProgressionRelated::LogLevelStartEvent(7);
    GA::LevelBasedProgressionRelated::LogLevelEndEvent(1000);
    GA::LevelBasedProgressionRelated::LogLevelFailEvent(3);
    // Stage and level share the same padding: stage 2 and level 15 give "stage_002 level_015".
    GA::StageLevelBasedProgressionRelated::LogStageLevelEndEvent(2, 15);
    EXPECT_THAT(sent(), ElementsAre("start level_007", "complete level_1000", "fail level_003",
                                    "complete stage_002 level_015"));
}

TEST_F(GameAnalyticsTest, NumbersBelowOneAreRefusedAndNothingIsSent) {
    EXPECT_THROW(GA::LevelBasedProgressionRelated::LogLevelStartEvent(0), AnalyticsArgumentError);
    // An empty time record is refused like a level of zero, so the end call needs the record that
    // a start call returned.
    EXPECT_THROW(GA::LevelBasedProgressionRelated::LogLevelEndEventWithTime({}), AnalyticsArgumentError);
    // Each pair has one valid number and one zero, which shows that stage and level are checked
    // separately and share one message.
    for (auto [stage, level] : {std::pair{0, 1}, std::pair{1, 0}}) {
        try {
            GA::StageLevelBasedProgressionRelated::LogStageLevelStartEvent(stage, level);
            ADD_FAILURE() << "no error";
        } catch (const AnalyticsArgumentError& e) {
            EXPECT_STREQ(e.what(), "Level/stage num should start from 1");
        }
    }
    try {
        GA::LevelBasedProgressionRelated::LogLevelFailEvent(-4);
    } catch (const AnalyticsArgumentError& e) {
        EXPECT_STREQ(e.what(), "Level num should start from 1");
    }
    // The check comes before the send, so a refused call leaves no partial event behind.
    EXPECT_TRUE(sent().empty());
}

TEST_F(GameAnalyticsTest, TimedLevelEventsMeasureRealTime) {
    advance(12.5);
    auto start = GA::LevelBasedProgressionRelated::LogLevelStartEventWithTime(4);
    // The start call also keeps its record in the controller, besides returning it.
    EXPECT_EQ(GA::LevelBasedProgressionRelated::levelProgressTimeData.level, 4);
    engine().setTimeScale(0.5);  // real time: the scale does not matter
    // At half speed, game time moves on by only 30.25 s here, so a duration of 60.5 proves that
    // the real clock is used. The 12.5 s before the start must not count either.
    advance(60.5);
    GA::LevelBasedProgressionRelated::LogLevelEndEventWithTime(start);
    // Fatal, because the next lines index the third event, which carries the duration after the
    // start and end events.
    ASSERT_EQ(recorder->events().size(), 3u);
    EXPECT_EQ(recorder->events()[2].eventId, "level_end_time:level_004");
    EXPECT_NEAR(*recorder->events()[2].value, 60.5f, 1e-3f);
}

TEST_F(GameAnalyticsTest, DesignEventIdsFollowTheirScheme) {
    using M = GA::Miscellaneous;
    using T = GA::TutorialRelated;
    using A = GA::AdvertisementRelated;
    // An empty name drops its segment together with the colon, so the id ends at Tuto_Start. The
    // ad events below keep the colon and end in "RV_Close:".
    T::LogTutorialStartEvent("");
    T::LogTutorialStartEvent("intro");
    T::LogTutorialEndEvent("");
    T::LogTutorialEvent(3);
    M::LogGameplayStatusEvent("", GameplayStateType::Resume);
    M::LogGameplayStatusEvent("L3", GameplayStateType::End);
    // A value without a name in the enum is sent as its number, giving "Variant:9".
    M::LogAbTestVariantEvent(static_cast<BuildVariant>(9));
    M::LogAbTestVariantEvent(BuildVariant::Variant2);
    M::LogAppBootEvent(AppStateType::First_Open);
    A::LogRewardAdCloseEvent("");
    // A numeric level is formatted as level_012, while a level given as text, such as "bonus",
    // goes in unchanged.
    A::LogRewardAdCloseEventWithLevel("shop", 12);
    A::LogInterstitialAdOpenEventWithLevel("menu", "bonus");
    A::LogInterstitialAdCloseEventWithLevel("menu", 2);
    // The flag picks the id, false giving level_fail_time, and the seconds travel as the event's
    // value rather than in the id.
    M::LogLevelTimeOnly(5, false, 2.5f);
    EXPECT_THAT(sent(), ElementsAre("design GameFlow:Tuto_Start", "design GameFlow:Tuto_Start:intro",
                                    "design GameFlow:Tuto_End", "design GameFlow:Tuto_Step_3",
                                    "design GameFlow:state:Resume", "design GameFlow:state:L3:End", "design Variant:9",
                                    "design Variant:Variant2", "design GameFlow:Boot:First_Open",
                                    "design Ads_Log:RV_Close:", "design Ads_Log:RV_Close:shop:level_012",
                                    "design Ads_Log:FS_Open:menu:bonus", "design Ads_Log:FS_Close:menu:level_002",
                                    "design level_fail_time:level_005 value=2.5"));
}

TEST_F(GameAnalyticsTest, LaunchStatesFollowTheStoredVersion) {
    std::string key = Application::identifier() + "_version_0987654321";
    auto store = std::make_shared<MemoryPreferenceBackend::Shared>();  // survives the restarts
    struct Launch {
        const char* version;
        AppStateType expected;
    };
    // With nothing stored, the first launch is First_Open. "1.0A" after "1.0a" counts as the same
    // version, since letter case is ignored, and "1.1" is an update once and normal after that.
    for (Launch l : {Launch{"1.0a", AppStateType::First_Open}, Launch{"1.0A", AppStateType::Normal_Open},
                     Launch{"1.1", AppStateType::Version_Update}, Launch{"1.1", AppStateType::Normal_Open}}) {
        SCOPED_TRACE(l.version);
        // Each launch is a new process: the one-time initialisation runs again.
        GA::ResetForTests();
        EngineConfig c = testsupport::testConfig(log_);
        c.application.version = l.version;
        c.readBuildSettings = false;
        // Each launch gets its own backend over the same shared store, so the version written by
        // one launch is what the next one reads.
        c.preferences = std::make_unique<MemoryPreferenceBackend>(store);
        restartEngine(std::move(c));
        // The new engine has its own services, so a recorder must be installed again before the
        // controller is used. The fixture's recorder pointer belongs to the first engine and is
        // not read here.
        Services::of(engine()).use<AnalyticsRecorder>();
        EXPECT_EQ(GA::AppState(), l.expected);
        // The stored text is replaced on each launch, even when only the case differs: after the
        // second one it is "1.0A".
        EXPECT_EQ(Prefs::getString(key), l.version);
    }
}

// An SDK whose start never succeeds.
class FailingAnalytics final : public AnalyticsSdk {
  public:
    std::vector<std::string> texts;
    void initialize() override {}
    // Stays false even after initialize has run, which is the state the guarded calls test for.
    bool isInitialized() const override { return false; }

  protected:
    void submit(const AnalyticsEvent& e) override { texts.push_back(e.text()); }
};

TEST_F(GameAnalyticsTest, AFailedSdkStartMakesGuardedOperationsRaise) {
    // Takes the place of the fixture's recorder, so events must be read from failing.texts and not
    // through sent().
    auto& failing = Services::of(engine()).use<FailingAnalytics>();
    try {
        GA::LevelBasedProgressionRelated::LogLevelStartEvent(1);
        ADD_FAILURE() << "no error";
    } catch (const AnalyticsNotInitializedError& e) {
        EXPECT_STREQ(e.what(), "GameAnalytics is not initialized yet. Call GAEventManager.Init() to init the GA");
    }
    EXPECT_FALSE(GA::IsInitialized());
    // Unguarded operations still send.
    GA::InfiniteGameProgressionRelated::LogInfiniteGameStartEvent("endless", 40);
    // A single entry shows that the guarded start above threw before anything reached submit.
    EXPECT_THAT(failing.texts, ElementsAre("start endless score=40"));
}

}  // namespace
