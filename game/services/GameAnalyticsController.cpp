/*
 * Turns calls from the game into progression and design events and hands them to the SDK object
 * returned by sdk(). A guarded operation enters through CheckGAInit, which runs initialiseOnce and
 * throws if the SDK is still not up; only then are arguments checked, ids built and the event
 * sent. The first successful initialisation also compares the stored version with the running one
 * and fixes g_appState for the rest of the process. Timed operations return a start record that
 * the caller keeps and passes back at the end, where the elapsed time goes out as the value of a
 * design event.
 */
#include "game/services/GameAnalyticsController.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "engine/core/engine.h"
#include "engine/services/services.h"
#include "engine/storage/preferences.h"

using engine::ProgressionStatus;

namespace {

// Set only after the SDK reports itself initialised, so a failed start does not count as the
// one-time initialisation.
bool g_initialized = false;
// Holds Normal_Open until captureLaunchState has run.
AppStateType g_appState = AppStateType::Normal_Open;

// Looked up at each call and not cached, so events go to the analytics object of whichever
// Services is current.
engine::AnalyticsSdk& sdk() {
    return engine::Services::current().analytics();
}

// Zero-padded to three digits, the sign ahead of the digits.
std::string threeDigits(int n) {
    char buf[24];
    // Widening before the negation matters: -2147483648 becomes 2147483648, which an int cannot
    // hold.
    long long magnitude = n < 0 ? -static_cast<long long>(n) : n;  // INT32_MIN has no int magnitude
    std::snprintf(buf, sizeof buf, "%03lld", magnitude);
    // The sign is added separately because %03 would count it in the width: -7 would print as -07,
    // whereas this gives -007. Longer numbers are not cut, so 1234 stays 1234.
    return (n < 0 ? "-" : "") + std::string(buf);
}

std::string stageId(int stage) {
    return "stage_" + threeDigits(stage);
}

bool equalsIgnoringCase(const std::string& a, const std::string& b) {
    // The size test must come first, since std::equal reads as many characters from b as a has.
    // The casts are needed because std::tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

void checkLevel(int level) {
    if (level < 1) throw AnalyticsArgumentError("Level num should start from 1");
}

void checkStageLevel(int stage, int level) {
    if (stage < 1 || level < 1) throw AnalyticsArgumentError("Level/stage num should start from 1");
}

// Classifies the launch by the version string left by an earlier one. No stored key means
// First_Open; a stored 1.2.0 against a running 1.3.0 means Version_Update, and so does a return to
// an older version, since only equality is tested.
void captureLaunchState() {
    const std::string key = engine::Application::identifier() + "_version_0987654321";
    const std::string& version = engine::Application::version();
    if (!engine::Prefs::hasKey(key))
        g_appState = AppStateType::First_Open;
    else
        g_appState = equalsIgnoringCase(engine::Prefs::getString(key), version) ? AppStateType::Normal_Open
                                                                                : AppStateType::Version_Update;
    // Written last, because storing it before the comparison would make each launch look like
    // Normal_Open.
    engine::Prefs::setString(key, version);
}

// Does nothing once it has succeeded. That also keeps captureLaunchState to one run: a second run
// would find the version just stored and turn First_Open into Normal_Open.
void initialiseOnce() {
    if (g_initialized) return;
    sdk().initialize();
    // A failed SDK start leaves the facade uninitialised; the next use tries again.
    if (!sdk().isInitialized()) return;
    g_initialized = true;
    captureLaunchState();
}

// Uses the enum value as an index into names, so the list must follow the enumerators in order
// from 0 without gaps. For BuildVariant, 2 gives Variant2, while 9 or -1 falls outside the list
// and comes back as the decimal number.
template <class E>
std::string enumText(E v, std::initializer_list<const char*> names) {
    auto i = static_cast<std::size_t>(static_cast<std::int32_t>(v));
    if (static_cast<std::int32_t>(v) >= 0 && i < names.size()) return *(names.begin() + i);
    return std::to_string(static_cast<std::int32_t>(v));
}

// Clock for numbered levels. A start and its end must read the same clock, or their difference
// means nothing.
float realTime() {
    return engine::Time::realtimeSinceStartup();
}
// Clock for endless runs, whose records must not be mixed with those timed by realTime().
float gameTime() {
    return engine::Time::time();
}

}  // namespace

std::string toString(AppStateType v) {
    return enumText(v, {"Normal_Open", "First_Open", "Version_Update"});
}
std::string toString(GameplayStateType v) {
    return enumText(v, {"Default", "Start", "End", "Resume"});
}
std::string toString(BuildVariant v) {
    return enumText(v, {"Control", "Variant1", "Variant2", "Variant3", "Variant4", "Variant5", "Variant6"});
}

void GameAnalyticsController::Setup() {
    initialiseOnce();
}

// Not a plain query: it attempts the initialisation first, so false means that the SDK has just
// failed to start.
bool GameAnalyticsController::IsInitialized() {
    initialiseOnce();
    return g_initialized;
}

// Returns Normal_Open when the SDK could not start, the same value as for an ordinary launch;
// IsInitialized tells the two apart.
AppStateType GameAnalyticsController::AppState() {
    initialiseOnce();
    return g_appState;
}

// Guarded operations call this before checking their arguments, so with the SDK down
// LogLevelStartEvent(0) raises the initialisation error and not the argument error. Each call
// after a failure tries the start again.
void GameAnalyticsController::CheckGAInit() {
    initialiseOnce();
    if (!g_initialized)
        throw AnalyticsNotInitializedError(
            "GameAnalytics is not initialized yet. Call GAEventManager.Init() to init the GA");
}

// Leaves the stored version and the SDK itself as they are, so after a launch already recorded in
// the preferences the next initialisation reports Normal_Open, not First_Open.
void GameAnalyticsController::ResetForTests() {
    g_initialized = false;
    g_appState = AppStateType::Normal_Open;
    LevelBasedProgressionRelated::levelProgressTimeData = {};
    InfiniteGameProgressionRelated::infiniteLevelProgressTimeData = {};
}

// Formats without a range check, so 0 gives level_000; the level operations reject such numbers
// beforehand.
std::string GameAnalyticsController::Utility::GetLevelNumberInEventFormat(int level) {
    return "level_" + threeDigits(level);
}

using Controller = GameAnalyticsController;
using Ids = GameAnalyticsController::Utility;

void Controller::StageLevelBasedProgressionRelated::LogStageLevelStartEvent(int stage, int level) {
    CheckGAInit();
    checkStageLevel(stage, level);
    // The stage id comes first and the level id second: stage 2, level 14 is sent as stage_002,
    // level_014. The end and fail events build the same pair, which lets them be matched with this
    // start.
    sdk().progressionEvent(ProgressionStatus::Start, {stageId(stage), Ids::GetLevelNumberInEventFormat(level)});
}

void Controller::StageLevelBasedProgressionRelated::LogStageLevelEndEvent(int stage, int level) {
    CheckGAInit();
    checkStageLevel(stage, level);
    sdk().progressionEvent(ProgressionStatus::Complete, {stageId(stage), Ids::GetLevelNumberInEventFormat(level)});
}

void Controller::StageLevelBasedProgressionRelated::LogStageLevelFailEvent(int stage, int level) {
    CheckGAInit();
    checkStageLevel(stage, level);
    sdk().progressionEvent(ProgressionStatus::Fail, {stageId(stage), Ids::GetLevelNumberInEventFormat(level)});
}

void Controller::LevelBasedProgressionRelated::LogLevelStartEvent(int level) {
    CheckGAInit();
    checkLevel(level);
    sdk().progressionEvent(ProgressionStatus::Start, {Ids::GetLevelNumberInEventFormat(level)});
}

void Controller::LevelBasedProgressionRelated::LogLevelEndEvent(int level) {
    CheckGAInit();
    checkLevel(level);
    sdk().progressionEvent(ProgressionStatus::Complete, {Ids::GetLevelNumberInEventFormat(level)});
}

void Controller::LevelBasedProgressionRelated::LogLevelFailEvent(int level) {
    CheckGAInit();
    checkLevel(level);
    sdk().progressionEvent(ProgressionStatus::Fail, {Ids::GetLevelNumberInEventFormat(level)});
}

// Sends the start event, then stamps the time. The returned copy is what the end and fail
// operations need; the static slot keeps only the latest start and is not read by them.
LevelProgressTimeData Controller::LevelBasedProgressionRelated::LogLevelStartEventWithTime(int level) {
    CheckGAInit();
    checkLevel(level);
    sdk().progressionEvent(ProgressionStatus::Start, {Ids::GetLevelNumberInEventFormat(level)});
    levelProgressTimeData = LevelProgressTimeData(level, realTime());
    return levelProgressTimeData;
}

// Relies on the caller's record alone. A default-constructed one has level 0 and is rejected by
// checkLevel before anything is sent.
void Controller::LevelBasedProgressionRelated::LogLevelEndEventWithTime(LevelProgressTimeData data) {
    CheckGAInit();
    checkLevel(data.level);
    std::string id = Ids::GetLevelNumberInEventFormat(data.level);
    sdk().progressionEvent(ProgressionStatus::Complete, {id});
    // A level 7 started at 12.5 and ended at 40.0 sends level_end_time:level_007 with the value
    // 27.5.
    sdk().designEvent("level_end_time:" + id, realTime() - data.levelStartTime);
}

void Controller::LevelBasedProgressionRelated::LogLevelFailEventWithTime(LevelProgressTimeData data) {
    CheckGAInit();
    checkLevel(data.level);
    std::string id = Ids::GetLevelNumberInEventFormat(data.level);
    sdk().progressionEvent(ProgressionStatus::Fail, {id});
    sdk().designEvent("level_fail_time:" + id, realTime() - data.levelStartTime);
}

void Controller::InfiniteGameProgressionRelated::LogInfiniteGameStartEvent(const std::string& levelName, int score) {
    sdk().progressionEvent(ProgressionStatus::Start, {levelName}, score);
}

void Controller::InfiniteGameProgressionRelated::LogInfiniteGameEndEvent(const std::string& levelName, int score) {
    sdk().progressionEvent(ProgressionStatus::Complete, {levelName}, score);
}

// The level name is used as the progression id unchanged, without the level_ prefix or padding.
// The record takes game time, so it belongs with LogInfiniteGameEndEventWithTimer.
InfiniteLevelProgressTimeData Controller::InfiniteGameProgressionRelated::LogInfiniteGameStartEventWithTimer(
    const std::string& levelName, int score) {
    sdk().progressionEvent(ProgressionStatus::Start, {levelName}, score);
    infiniteLevelProgressTimeData = InfiniteLevelProgressTimeData(levelName, gameTime());
    return infiniteLevelProgressTimeData;
}

void Controller::InfiniteGameProgressionRelated::LogInfiniteGameEndEventWithTimer(InfiniteLevelProgressTimeData data,
                                                                                  int score) {
    sdk().progressionEvent(ProgressionStatus::Complete, {data.level}, score);
    // Shares the level_end_time: prefix with numbered levels, so the name alone separates the two
    // kinds of run.
    sdk().designEvent("level_end_time:" + data.level, gameTime() - data.levelStartTime);
}

void Controller::TutorialRelated::LogTutorialStartEvent(const std::string& tutorialtype) {
    CheckGAInit();
    // An empty type drops its separator too, so the id does not end in a colon.
    sdk().designEvent(tutorialtype.empty() ? "GameFlow:Tuto_Start" : "GameFlow:Tuto_Start:" + tutorialtype);
}

void Controller::TutorialRelated::LogTutorialEndEvent(const std::string& tutorialtype) {
    CheckGAInit();
    sdk().designEvent(tutorialtype.empty() ? "GameFlow:Tuto_End" : "GameFlow:Tuto_End:" + tutorialtype);
}

void Controller::TutorialRelated::LogTutorialEvent(int tutorialStep) {
    CheckGAInit();
    // Steps are not padded as levels are: step 3 gives GameFlow:Tuto_Step_3.
    sdk().designEvent("GameFlow:Tuto_Step_" + std::to_string(tutorialStep));
}

void Controller::AdvertisementRelated::LogRewardAdCloseEvent(const std::string& placement) {
    CheckGAInit();
    sdk().designEvent("Ads_Log:RV_Close:" + placement);
}

void Controller::AdvertisementRelated::LogRewardAdCloseEventWithLevel(const std::string& placement,
                                                                      const std::string& level) {
    CheckGAInit();
    sdk().designEvent("Ads_Log:RV_Close:" + placement + ":" + level);
}

// Only formats the number; the initialisation check and the sending happen in the string overload.
void Controller::AdvertisementRelated::LogRewardAdCloseEventWithLevel(const std::string& placement, int level) {
    LogRewardAdCloseEventWithLevel(placement, Ids::GetLevelNumberInEventFormat(level));
}

void Controller::AdvertisementRelated::LogRewardAdButtonClicked(const std::string& placement, int level) {
    CheckGAInit();
    sdk().designEvent("Ads_Log:RV_Clicked:" + placement + ":" + Ids::GetLevelNumberInEventFormat(level));
}

void Controller::AdvertisementRelated::LogInterstitialAdOpenEvent(const std::string& placement) {
    CheckGAInit();
    sdk().designEvent("Ads_Log:FS_Open:" + placement);
}

void Controller::AdvertisementRelated::LogInterstitialAdOpenEventWithLevel(const std::string& placement,
                                                                           const std::string& level) {
    CheckGAInit();
    sdk().designEvent("Ads_Log:FS_Open:" + placement + ":" + level);
}

void Controller::AdvertisementRelated::LogInterstitialAdOpenEventWithLevel(const std::string& placement, int level) {
    LogInterstitialAdOpenEventWithLevel(placement, Ids::GetLevelNumberInEventFormat(level));
}

void Controller::AdvertisementRelated::LogInterstitialAdCloseEvent(const std::string& placement) {
    CheckGAInit();
    sdk().designEvent("Ads_Log:FS_Close:" + placement);
}

void Controller::AdvertisementRelated::LogInterstitialAdCloseEventWithLevel(const std::string& placement, int level) {
    sdk().designEvent("Ads_Log:FS_Close:" + placement + ":" + Ids::GetLevelNumberInEventFormat(level));
}

void Controller::Miscellaneous::LogAbTestVariantEvent(BuildVariant buildVariant) {
    CheckGAInit();
    sdk().designEvent("Variant:" + toString(buildVariant));
}

void Controller::Miscellaneous::LogAppBootEvent(AppStateType appState1) {
    CheckGAInit();
    sdk().designEvent("GameFlow:Boot:" + toString(appState1));
}

void Controller::Miscellaneous::LogGameplayStatusEvent(const std::string& levelName, GameplayStateType type) {
    CheckGAInit();
    // An empty level name removes its whole segment: GameFlow:state:Start instead of
    // GameFlow:state:level_001:Start.
    sdk().designEvent(levelName.empty() ? "GameFlow:state:" + toString(type)
                                        : "GameFlow:state:" + levelName + ":" + toString(type));
}

// Passes the name through unchanged, so the caller is responsible for the id scheme.
void Controller::Miscellaneous::NewDesignEvent(const std::string& eventName) {
    CheckGAInit();
    sdk().designEvent(eventName);
}

void Controller::Miscellaneous::NewDesignEvent(const std::string& eventName, float evenValue) {
    CheckGAInit();
    sdk().designEvent(eventName, evenValue);
}

// Sends the timing without a progression event, for a duration the caller has already measured.
// The ids match those of the timed end and fail operations, so a passed level 7 goes to
// level_end_time:level_007.
void Controller::Miscellaneous::LogLevelTimeOnly(int level, bool isLevelPassed, float timeDiff) {
    std::string id = Ids::GetLevelNumberInEventFormat(level);
    sdk().designEvent((isLevelPassed ? "level_end_time:" : "level_fail_time:") + id, timeDiff);
}
