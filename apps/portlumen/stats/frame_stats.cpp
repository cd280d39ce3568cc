/*
 * Writes a text record of the run, one line per frame with its end, duration and heap allocations,
 * and in between the log lines and game events. frameStarted() takes the readings that
 * frameEnded() subtracts, so the two must be called in pairs around a frame. Log sink, event
 * listener and frame lines share one file and one counter of finished frames. open() has to
 * succeed before logSink() and listen(), which otherwise attach nothing.
 */
#include "apps/portlumen/stats/frame_stats.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "engine/content/scene_loader.h"
#include "engine/core/engine.h"
#include "engine/events/events.h"
#include "engine/input/input_system.h"
#include "engine/render/render_system.h"
#include "tools/alloc_counter/alloc_counter.h"

namespace {

std::int64_t steadyNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

class StatsLogSink final : public engine::LogSink {
  public:
    // Both are references into the FrameStats, which must therefore outlive the sink. The number
    // is looked up at each write: with 4 frames finished, a line belongs to frame 5.
    StatsLogSink(engine::OutputFile& file, const long& frame) : file_(file), frame_(frame) {}
    void write(engine::LogLevel, std::string_view text) override {
        file_.print("log %ld ", frame_ + 1);
        file_.write(text);
        file_.write("\n");
    }

  private:
    engine::OutputFile& file_;
    const long& frame_;
};

}  // namespace

bool FrameStats::open(const std::string& file) {
    if (!file_.open(file, engine::OutputFile::Mode::Replace)) {
        std::fprintf(stderr, "portlumen: --stats: %s cannot be written: %s\n", file.c_str(), file_.error().c_str());
        return false;
    }
    file_.print("start %lld\n", static_cast<long long>(steadyNanoseconds()));
    return true;
}

std::shared_ptr<engine::LogSink> FrameStats::logSink() {
    if (!file_.isOpen()) return nullptr;
    return std::make_shared<StatsLogSink>(file_, frame_);
}

void FrameStats::listen(engine::Engine& engine) {
    if (!file_.isOpen()) return;
    engine::OutputFile& file = file_;
    // The listener reads the live counter through this reference and is not removed here, so this
    // object has to last as long as events can be sent.
    const long& frame = frame_;
    engine.system<engine::EventHub>().addListener(
        [&file, &frame](const engine::GameEvent& e) { file.print("event %ld %s\n", frame + 1, e.kind.c_str()); });
}

void FrameStats::frameStarted() {
    allocationsAtStart_ = allocations::onThisThread();
    startedAt_ = steadyNanoseconds();
}

void FrameStats::frameEnded(engine::Engine& engine) {
    // Clock and allocation count are read before anything is formatted or written, so the cost of
    // the record stays out of the frame it describes.
    const std::int64_t end = steadyNanoseconds();
    const std::uint64_t allocations = allocations::onThisThread() - allocationsAtStart_;
    // Counts even without an open file. From here on the frame just ended is frame_ itself,
    // without the + 1 of the log and event lines.
    ++frame_;
    if (!file_.isOpen()) return;
    const bool loading = engine.scenes().lastLoadWorkFrame() == engine.time().frameCount;
    file_.print("frame %ld %lld %lld %llu %d %s\n", frame_, static_cast<long long>(end),
                static_cast<long long>(end - startedAt_), static_cast<unsigned long long>(allocations), loading ? 1 : 0,
                engine.scenes().activeSceneName().c_str());
    if (const auto* input = engine.findSystem<engine::InputSystem>()) {
        const auto& touches = input->touches();
        if (std::any_of(touches.begin(), touches.end(), [](const engine::Touch& t) {
                return t.phase == engine::TouchPhase::Began || t.phase == engine::TouchPhase::Ended ||
                       t.phase == engine::TouchPhase::Canceled;
            }))
            file_.print("input %ld\n", frame_);
    }
    if (const engine::RenderSystem* render = engine.findSystem<engine::RenderSystem>()) {
        const std::size_t held = render->backend().heldTextureBytes();
        // The last size starts at 0, so a backend holding no textures writes no line until it
        // first holds some.
        if (held != heldTextureBytes_) file_.print("textures %ld %zu\n", frame_, held);
        heldTextureBytes_ = held;
    }
}

namespace {
// The most memory this program held resident, in KB (0 where the system does
// not say). Not the rusage figure: a process started by a large one (a
// script) inherits that one's peak into its own across exec.
long peakResidentKb() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return 0;
    long kb = 0;
    char line[256];
    // sscanf returns 1 only where the label matches and a number follows; if no line does, kb
    // stays 0.
    while (std::fgets(line, sizeof line, status))
        if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1) break;
    std::fclose(status);
    return kb;
}
}  // namespace

void FrameStats::close() {
    // Makes a second call harmless: the destructor after an explicit close() adds no second peak
    // line.
    if (!file_.isOpen()) return;
    file_.print("peak %ld\n", peakResidentKb());
    file_.close();
}

FrameStats::~FrameStats() {
    close();
}
