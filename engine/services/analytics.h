#pragma once
// The analytics SDK: progression events (a status, one to three progression
// ids, an optional score) and design events (an id, an optional value).
// Main thread only.
//
// Events are checked here, once, for every implementation: an event with no
// id, an empty id, more than three progression ids or a value that is not a
// finite number is dropped with an error in the log, naming the event.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class ProgressionStatus : std::uint8_t { Start, Complete, Fail };

// "start", "complete", "fail": as written in event files.
const char* toString(ProgressionStatus status);

struct AnalyticsEvent {
    enum class Type : std::uint8_t { Progression, Design };
    Type type = Type::Design;
    ProgressionStatus status = ProgressionStatus::Start;  // progression events
    std::vector<std::string> progressionIds;              // progression events: one to three
    std::optional<int> score;                             // progression events
    std::string eventId;                                  // design events
    std::optional<float> value;                           // design events

    bool operator==(const AnalyticsEvent&) const = default;
    // One readable line: "start level_001", "complete stage_002 level_015 score=40",
    // "design GameFlow:Tuto_Start", "design level_end_time:level_004 value=60.5".
    std::string text() const;
};

class AnalyticsSdk {
  public:
    virtual ~AnalyticsSdk() = default;

    // Starts the SDK. Calling it again is harmless and changes nothing.
    virtual void initialize() = 0;
    virtual bool isInitialized() const = 0;

    //     analytics.progressionEvent(ProgressionStatus::Start, {"level_007"});
    //     analytics.progressionEvent(ProgressionStatus::Complete, {"stage_002", "level_015"});
    //     analytics.progressionEvent(ProgressionStatus::Start, {"endless"}, 120);
    void progressionEvent(ProgressionStatus status, std::initializer_list<std::string_view> ids,
                          std::optional<int> score = std::nullopt);
    void designEvent(std::string_view eventId);
    void designEvent(std::string_view eventId, float value);

  protected:
    // A checked event. What happens to events that arrive before initialize()
    // is the implementation's choice; it must say so.
    virtual void submit(const AnalyticsEvent& event) = 0;
};

// Shortest decimal text that reads back as the same float ("0.1", "60.5").
std::string shortestFloatText(float value);

}  // namespace engine
