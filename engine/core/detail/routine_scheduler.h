#pragma once
// Internal: owns every running routine of one engine and resumes them in the
// routine phase, in the order in which their waits began.

#include <cstdint>
#include <vector>

#include "engine/core/routine.h"
#include "engine/core/slot_pool.h"
#include "engine/core/time.h"

namespace engine {
class Component;
}

namespace engine::detail {

class RoutineScheduler {
  public:
    explicit RoutineScheduler(const TimeState& time) : time_(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle start(Component& owner, Routine routine);
    void stop(const RoutineHandle& h);
    void stopAll(Component& owner);
    bool running(std::uint32_t slot, std::uint32_t generation) const;
    void runPhase();
    std::size_t activeCount() const { return slots_.inUse(); }

    void waitSeconds(std::uint32_t slot, double seconds, bool unscaled);
    void waitFrame(std::uint32_t slot);
    void waitRoutine(std::uint32_t slot, const RoutineHandle& target);

  private:
    struct SlotRef {
        std::uint32_t slot, generation;
    };
    struct Slot {
        coro::coroutine_handle<Routine::promise_type> handle;
        Component* owner = nullptr;
        std::uint32_t generation = 1;
        bool inUse = false;
        bool running = false;
        bool stopRequested = false;
        std::uint64_t waitFrame = 0;  // frame in which the current wait began
        std::uint64_t waitSeq = 0;
        std::vector<SlotRef> waiters;  // routines waiting for this one to end
    };
    struct Timed {
        double at;
        std::uint64_t seq;
        SlotRef ref;
        bool operator>(const Timed& o) const { return at != o.at ? at > o.at : seq > o.seq; }
    };
    struct Due {
        std::uint64_t seq;
        SlotRef ref;
    };

    void resume(std::uint32_t slot);
    void finish(std::uint32_t slot);
    void beginWait(Slot& s);
    bool valid(SlotRef r) const {
        return r.slot < slots_.size() && slots_[r.slot].inUse && slots_[r.slot].generation == r.generation;
    }
    void collectDue(std::vector<Timed>& heap, double now);

    const TimeState& time_;
    SlotPool<Slot> slots_;
    std::vector<Timed> scaled_;  // min-heaps by resume time
    std::vector<Timed> unscaled_;
    std::vector<Due> nextFrame_;
    std::vector<Due> ready_;   // woken by the end of a routine they waited for
    std::vector<Due> due_;     // scratch, reused every frame
    std::vector<Timed> held_;  // scratch
    std::uint64_t seq_ = 0;
};

}  // namespace engine::detail
