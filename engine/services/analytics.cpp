/*
 * Each public event call builds an AnalyticsEvent, checks it and hands it to the implementation's
 * virtual submit(), so submit() receives only events that passed. A rejected event is logged and
 * dropped, and the caller gets no result to tell it so. The text helpers serve those log messages,
 * and the file implementation also writes its values through shortestFloatText().
 */
#include "engine/services/analytics.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/log.h"

namespace engine {

const char* toString(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "start";
        case ProgressionStatus::Complete:
            return "complete";
        case ProgressionStatus::Fail:
            return "fail";
    }
    return "unknown";
}

std::string shortestFloatText(float value) {
    // Handled before the loop because NaN equals nothing, itself included, so the read-back test
    // could not succeed.
    if (!std::isfinite(value)) return std::isnan(value) ? "nan" : (value > 0 ? "inf" : "-inf");
    char buffer[32];
    // Nine significant digits always round-trip a float; try fewer first.
    for (int digits = 6; digits <= 9; ++digits) {
        // 0.1f stops at six digits, as %g drops trailing zeros; 16777216 reads back wrong from
        // 1.67772e+07 and 1.677722e+07 and stops at eight.
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(buffer, nullptr) == value) break;
    }
    return buffer;
}

std::string AnalyticsEvent::text() const {
    std::string out;
    if (type == Type::Progression) {
        out = toString(status);
        for (const auto& id : progressionIds) out += " " + id;
        if (score) out += " score=" + std::to_string(*score);
    } else {
        out = "design " + eventId;
        if (value) out += " value=" + shortestFloatText(*value);
    }
    return out;
}

void AnalyticsSdk::progressionEvent(ProgressionStatus status, std::initializer_list<std::string_view> ids,
                                    std::optional<int> score) {
    AnalyticsEvent event;
    event.type = AnalyticsEvent::Type::Progression;
    event.status = status;
    event.score = score;
    for (std::string_view id : ids) event.progressionIds.emplace_back(id);
    bool anyEmpty = false;
    for (const auto& id : event.progressionIds) anyEmpty = anyEmpty || id.empty();
    // Checked after the event is filled, so that the message can quote it through text().
    if (event.progressionIds.empty() || event.progressionIds.size() > 3 || anyEmpty) {
        Log::error("Analytics: the progression event \"" + event.text() +
                   "\" needs one to three ids, none empty (it has " + std::to_string(event.progressionIds.size()) +
                   "); it was dropped.");
        return;
    }
    submit(event);
}

void AnalyticsSdk::designEvent(std::string_view eventId) {
    if (eventId.empty()) {
        Log::error("Analytics: a design event needs an event id; an event without one was dropped.");
        return;
    }
    // The type stays at its default, Design, and the empty value differs from 0: text() then
    // leaves out "value=".
    AnalyticsEvent event;
    event.eventId = eventId;
    submit(event);
}

void AnalyticsSdk::designEvent(std::string_view eventId, float value) {
    // NaN and infinities stop here, before submit().
    if (eventId.empty() || !std::isfinite(value)) {
        Log::error("Analytics: the design event \"" + std::string(eventId) + "\" with value " +
                   shortestFloatText(value) + " needs an event id and a finite value; it was dropped.");
        return;
    }
    AnalyticsEvent event;
    event.eventId = eventId;
    event.value = value;
    submit(event);
}

}  // namespace engine
