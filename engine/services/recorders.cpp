/*
 * Notes each call to a service in memory, then passes haptics and analytics on to a next
 * implementation when there is one. Social completions are queued instead, until
 * finishInitialization() runs them on a short-lived thread and joins it.
 */
#include "engine/services/recorders.h"

#include <thread>

namespace engine {

void HapticsRecorder::play(const HapticRequest& request) {
    requests_.push_back(request);
    if (next_) next_->play(request);
}

std::vector<HapticKind> HapticsRecorder::kinds() const {
    std::vector<HapticKind> out;
    for (const auto& r : requests_) out.push_back(r.kind);
    return out;
}

void AnalyticsRecorder::initialize() {
    ++initializeCalls_;
    if (next_) next_->initialize();
}

void AnalyticsRecorder::submit(const AnalyticsEvent& event) {
    if (initializeCalls_ == 0) ++beforeInitialize_;
    events_.push_back(event);
    if (!next_) return;
    if (event.type == AnalyticsEvent::Type::Design) {
        // The form with a value is used only when one exists, so an event without a value is not
        // passed on as 0.
        if (event.value)
            next_->designEvent(event.eventId, *event.value);
        else
            next_->designEvent(event.eventId);
        return;
    }
    const auto& ids = event.progressionIds;
    // The default case reads three ids, so a list that does not have one or two must have at least
    // three.
    switch (ids.size()) {
        case 1:
            next_->progressionEvent(event.status, {ids[0]}, event.score);
            break;
        case 2:
            next_->progressionEvent(event.status, {ids[0], ids[1]}, event.score);
            break;
        default:
            next_->progressionEvent(event.status, {ids[0], ids[1], ids[2]}, event.score);
            break;
    }
}

std::vector<std::string> AnalyticsRecorder::texts() const {
    std::vector<std::string> out;
    for (const auto& e : events_) out.push_back(e.text());
    return out;
}

void SocialSdkRecorder::initialize(Completion onInitialized) {
    ++initializeCalls_;
    pending_.push_back(std::move(onInitialized));
}

int SocialSdkRecorder::finishInitialization(bool success) {
    std::vector<Completion> run;
    // The queue is emptied before the callbacks run: one that calls initialize() again lands in
    // pending_ and waits for the next finishInitialization(), and the loop's own list stays
    // unchanged.
    run.swap(pending_);
    if (success) initialized_ = true;
    std::thread worker([&run] {
        for (auto& callback : run)
            if (callback) callback();
    });
    worker.join();
    return static_cast<int>(run.size());
}

}  // namespace engine
