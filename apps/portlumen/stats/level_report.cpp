#include "apps/portlumen/stats/level_report.h"

#include <cstdint>
#include <mutex>
#include <utility>

#include "engine/audio/audio_system.h"
#include "engine/core/detail/routine_scheduler.h"
#include "engine/core/engine.h"
#include "engine/tween/tween.h"

using namespace engine;

namespace {
constexpr std::string_view kLevelStart = "Init level called : ";
}

// Notes the level named by the game's start line; read by update().
class LevelReport::StartListener final : public LogSink {
  public:
    explicit StartListener(Engine& e) : engine_(e) {}
    void write(LogLevel, std::string_view text) override {
        if (!text.starts_with(kLevelStart)) return;
        std::lock_guard lock(mutex_);
        pending_ = std::string(text.substr(kLevelStart.size()));
        notedInFrame_ = engine_.time().frameCount;
    }
    // The level noted in an earlier frame than `frame`, if any.
    std::string take(std::uint64_t frame) {
        std::lock_guard lock(mutex_);
        if (notedInFrame_ >= frame) return {};
        return std::exchange(pending_, {});
    }

  private:
    Engine& engine_;
    std::mutex mutex_;  // lines may come from a service's thread
    std::string pending_;
    std::uint64_t notedInFrame_ = 0;
};

void LevelReport::awake() {
    listener_ = std::make_shared<StartListener>(engine());
    engine().logger().addSink(listener_);
}

void LevelReport::onDestroy() {
    engine().logger().removeSink(listener_.get());
}

void LevelReport::update() {
    Engine& e = engine();
    // A start noted in an earlier frame: the level before went at its end.
    if (std::string level = listener_->take(e.time().frameCount); !level.empty()) {
        Log::info("level start " + std::to_string(++starts_) + ": " + level + " objects=" +
                  std::to_string(e.objectCount()) + " tweens=" + std::to_string(e.system<TweenSystem>().activeCount()) +
                  " routines=" + std::to_string(e.routines().activeCount()) +
                  " sounds=" + std::to_string(e.system<AudioSystem>().mixer().voiceCount()));
    }
    SceneObject* panel = e.findLiving("LevelCompletePanel");
    if (!panel) {
        completePanel_.reset();
    } else if (completePanel_.get() != panel) {
        completePanel_ = *panel;
        Log::info("level complete " + std::to_string(++completions_));
    }
}
