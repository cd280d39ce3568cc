/*
 * Turns service requests and sound starts into game events by way of Events::report. The haptics
 * and analytics wrappers each own the real implementation, report a request first and then forward
 * it. reportServiceEvents() installs both wrappers, while SoundEventSource ties a mixer listener
 * to its own lifetime.
 */
#include "apps/portlumen/story/event_sources.h"

#include <cmath>
#include <memory>
#include <utility>

#include "engine/events/events.h"
#include "engine/services/analytics_file.h"
#include "engine/services/services.h"

using namespace engine;

namespace {

class ReportingHaptics final : public Haptics {
  public:
    explicit ReportingHaptics(std::unique_ptr<Haptics> next) : next_(std::move(next)) {}
    void play(const HapticRequest& request) override {
        Events::report("haptic", {{"kind", toString(request.kind)}});
        next_->play(request);
    }

  private:
    std::unique_ptr<Haptics> next_;
};

class ReportingAnalytics final : public AnalyticsSdk {
  public:
    explicit ReportingAnalytics(std::unique_ptr<AnalyticsSdk> next) : next_(std::move(next)) {}
    void initialize() override { next_->initialize(); }
    bool isInitialized() const override { return next_->isInitialized(); }

  protected:
    // The event arrives whole, is reported as text, and is then split up again into the matching
    // designEvent or progressionEvent call on the wrapped SDK.
    void submit(const AnalyticsEvent& e) override {
        Events::report("analytics", {{"text", e.text()}});
        if (e.type == AnalyticsEvent::Type::Design) {
            // An event without a value takes the shorter call, so that a missing value is not
            // passed on as a number.
            if (e.value)
                next_->designEvent(e.eventId, *e.value);
            else
                next_->designEvent(e.eventId);
            return;
        }
        // Checked already: one to three ids.
        const auto& ids = e.progressionIds;
        // One branch per list length; status and score go along unchanged in each.
        if (ids.size() == 1)
            next_->progressionEvent(e.status, {ids[0]}, e.score);
        else if (ids.size() == 2)
            next_->progressionEvent(e.status, {ids[0], ids[1]}, e.score);
        else if (ids.size() == 3)
            next_->progressionEvent(e.status, {ids[0], ids[1], ids[2]}, e.score);
    }

  private:
    std::unique_ptr<AnalyticsSdk> next_;
};

}  // namespace

void reportServiceEvents(Engine& engine) {
    Services& services = Services::of(engine);
    services.use<ReportingHaptics>(makeLocalHaptics());
    services.use<ReportingAnalytics>(
        std::make_unique<FileAnalyticsSdk>(engine.dataDir() + "/" + FileAnalyticsSdk::kFileName, engine.application()));
}

SoundEventSource::SoundEventSource(Engine& engine) : audio_(engine.system<AudioSystem>()) {
    id_ = audio_.addListener([](const AudioEvent& e) {
        if (e.kind != AudioEvent::Kind::Start) return;
        // Volume is rounded to two decimals: a float 0.7 widens to about 0.69999999, becomes 70
        // after scaling and rounding, and is reported as 0.7. In the mode, one-shot wins over loop
        // when both flags are set.
        Events::report("sound", {{"clip", e.clip},
                                 {"volume", std::round(static_cast<double>(e.volume) * 100.0) / 100.0},
                                 {"mode", e.oneShot ? "one-shot"
                                          : e.loop  ? "loop"
                                                    : "once"}});
    });
}

SoundEventSource::~SoundEventSource() {
    // audio_ is a reference, so the audio system must still exist when this runs.
    audio_.removeListener(id_);
}
