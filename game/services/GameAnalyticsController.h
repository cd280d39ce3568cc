#pragma once
// The one place where the game's happenings become analytics events: static
// groups of operations that build event ids by a fixed scheme and hand them
// to the analytics SDK. The facade initialises the SDK once per process, on
// first use, and classifies the launch (first open, normal open, version
// update) from the version stored at the previous launch.
//
// Guarded operations raise AnalyticsNotInitializedError when the SDK could not
// be initialised; the level and stage operations raise AnalyticsArgumentError
// for numbers below 1. Nothing is sent then. Errors are not caught here.

#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>

class AnalyticsArgumentError : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};

class AnalyticsNotInitializedError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

enum class AppStateType : std::int32_t { Normal_Open = 0, First_Open = 1, Version_Update = 2 };
enum class GameplayStateType : std::int32_t { Default = 0, Start = 1, End = 2, Resume = 3 };
enum class BuildVariant : std::int32_t {
    Control = 0,
    Variant1 = 1,
    Variant2 = 2,
    Variant3 = 3,
    Variant4 = 4,
    Variant5 = 5,
    Variant6 = 6
};

// A level start: the 1-based level and the real time (seconds since the
// application started) when it started.
struct LevelProgressTimeData {
    LevelProgressTimeData() = default;
    LevelProgressTimeData(int lvl, float start) : level(lvl), levelStartTime(start) {}
    int level = 0;
    float levelStartTime = 0;
};

// An endless-mode run: the level's name and the game time when it started.
struct InfiniteLevelProgressTimeData {
    InfiniteLevelProgressTimeData() = default;
    InfiniteLevelProgressTimeData(std::string lvl, float start) : level(std::move(lvl)), levelStartTime(start) {}
    std::string level;
    float levelStartTime = 0;
};

// Declared for the shared toolkit; nothing reads or writes it.
struct AnalyticsData {
    std::chrono::system_clock::time_point firstOpenTime{};
    int gameOpenCounter = 0;
};

class GameAnalyticsController {
  public:
    // The one-time initialisation, if it has not happened yet.
    static void Setup();
    static bool IsInitialized();
    static AppStateType AppState();

    class StageLevelBasedProgressionRelated {
      public:
        static void LogStageLevelStartEvent(int stage, int level);
        static void LogStageLevelEndEvent(int stage, int level);
        static void LogStageLevelFailEvent(int stage, int level);
    };

    class LevelBasedProgressionRelated {
      public:
        static void LogLevelStartEvent(int level);
        static void LogLevelEndEvent(int level);
        static void LogLevelFailEvent(int level);
        static LevelProgressTimeData LogLevelStartEventWithTime(int level);
        static void LogLevelEndEventWithTime(LevelProgressTimeData data);
        static void LogLevelFailEventWithTime(LevelProgressTimeData data);
        // The record made by the last LogLevelStartEventWithTime.
        static inline LevelProgressTimeData levelProgressTimeData;
    };

    class InfiniteGameProgressionRelated {
      public:
        static void LogInfiniteGameStartEvent(const std::string& levelName, int score);
        static void LogInfiniteGameEndEvent(const std::string& levelName, int score);
        static InfiniteLevelProgressTimeData LogInfiniteGameStartEventWithTimer(const std::string& levelName,
                                                                                int score);
        static void LogInfiniteGameEndEventWithTimer(InfiniteLevelProgressTimeData data, int score);
        // The record made by the last LogInfiniteGameStartEventWithTimer.
        static inline InfiniteLevelProgressTimeData infiniteLevelProgressTimeData;
    };

    class TutorialRelated {
      public:
        static void LogTutorialStartEvent(const std::string& tutorialtype);
        static void LogTutorialEndEvent(const std::string& tutorialtype);
        static void LogTutorialEvent(int tutorialStep);
    };

    class AdvertisementRelated {
      public:
        static void LogRewardAdCloseEvent(const std::string& placement);
        static void LogRewardAdCloseEventWithLevel(const std::string& placement, const std::string& level);
        static void LogRewardAdCloseEventWithLevel(const std::string& placement, int level);
        static void LogRewardAdButtonClicked(const std::string& placement, int level);
        static void LogInterstitialAdOpenEvent(const std::string& placement);
        static void LogInterstitialAdOpenEventWithLevel(const std::string& placement, const std::string& level);
        static void LogInterstitialAdOpenEventWithLevel(const std::string& placement, int level);
        static void LogInterstitialAdCloseEvent(const std::string& placement);
        static void LogInterstitialAdCloseEventWithLevel(const std::string& placement, int level);
    };

    class Miscellaneous {
      public:
        static void LogAbTestVariantEvent(BuildVariant buildVariant);
        static void LogAppBootEvent(AppStateType appState1);
        static void LogGameplayStatusEvent(const std::string& levelName, GameplayStateType gameplayStateType);
        static void NewDesignEvent(const std::string& eventName);
        static void NewDesignEvent(const std::string& eventName, float evenValue);
        static void LogLevelTimeOnly(int level, bool isLevelPassed, float timeDiff);
    };

    class Utility {
      public:
        // "level_" and the number with at least three digits: level_007, level_-001.
        static std::string GetLevelNumberInEventFormat(int level);
    };

    // Forgets the one-time initialisation and the timed slots, as a new
    // process would. For tests only.
    static void ResetForTests();

  private:
    static void CheckGAInit();
};

std::string toString(AppStateType v);
std::string toString(GameplayStateType v);
std::string toString(BuildVariant v);
