#include "engine/core/routine.h"

#include <algorithm>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "engine/core/assert.h"
#include "engine/core/component.h"
#include "engine/core/detail/routine_scheduler.h"
#include "engine/core/detail/small_list.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace engine {

namespace {
// Below one frame at any sensible rate; absorbs the rounding of durations
// given in single precision and of summed frame steps.
constexpr double kTimeEpsilon = 1e-5;

// Ended routines' frames, by size in steps of kFrameGrain up to a few
// kilobytes; larger ones go straight back to the heap.
constexpr std::size_t kFrameGrain = 64;
constexpr std::size_t kFrameClasses = 64;

struct FramePool {
    std::vector<void*> free[kFrameClasses];
    bool alive = true;
    ~FramePool() {
        alive = false;
        for (auto& list : free)
            for (void* p : list) ::operator delete(p);
    }
};
thread_local FramePool t_framePool;

std::size_t frameClass(std::size_t size) {
    return (size + kFrameGrain - 1) / kFrameGrain;
}
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    const std::size_t c = frameClass(size);
    if (c >= kFrameClasses || !t_framePool.alive) return ::operator new(size);
    std::vector<void*>& list = t_framePool.free[c];
    if (list.empty()) {
        // A miss: one more of the size, for a routine that runs beside this
        // one later (a sequence started while the last one ends), and room to
        // take both back without growing the list.
        list.reserve(4);
        list.push_back(::operator new(c* kFrameGrain));
        return ::operator new(c* kFrameGrain);
    }
    void* frame = list.back();
    list.pop_back();
    return frame;
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    const std::size_t c = frameClass(size);
    if (c >= kFrameClasses || !t_framePool.alive) return ::operator delete(frame);
    try {
        t_framePool.free[c].push_back(frame);
    } catch (...) {
        ::operator delete(frame);
    }
}

bool RoutineHandle::running() const {
    return scheduler_ && scheduler_->running(slot_, generation_);
}

void Routine::promise_type::unhandled_exception() noexcept {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::error(std::string("A routine ended with an uncaught exception: ") + e.what());
    } catch (...) {
        Log::error("A routine ended with an uncaught exception.");
    }
}

namespace wait {
void SecondsAwaiter::await_suspend(coro::coroutine_handle<Routine::promise_type> h) const {
    auto& p = h.promise();
    ENGINE_ASSERT(p.scheduler, "a routine waited before it was started with startRoutine()");
    p.scheduler->waitSeconds(p.slot, seconds, unscaled);
}
void FrameAwaiter::await_suspend(coro::coroutine_handle<Routine::promise_type> h) const {
    auto& p = h.promise();
    ENGINE_ASSERT(p.scheduler, "a routine waited before it was started with startRoutine()");
    p.scheduler->waitFrame(p.slot);
}
}  // namespace wait

void RoutineAwaiter::await_suspend(coro::coroutine_handle<Routine::promise_type> h) const {
    auto& p = h.promise();
    ENGINE_ASSERT(p.scheduler, "a routine waited before it was started with startRoutine()");
    p.scheduler->waitRoutine(p.slot, target);
}

namespace detail {

RoutineScheduler::~RoutineScheduler() {
    for (auto& s : slots_)
        if (s.inUse && s.handle) s.handle.destroy();
}

RoutineHandle RoutineScheduler::start(Component& owner, Routine routine) {
    auto handle = routine.release();
    ENGINE_ASSERT(handle, "startRoutine() was given a routine that was already started");
    const std::uint32_t index = slots_.acquire();
    Slot& s = slots_[index];
    s.handle = handle;
    s.owner = &owner;
    s.inUse = true;
    s.stopRequested = false;
    s.waiters.clear();
    handle.promise().scheduler = this;
    handle.promise().slot = index;
    // Room for a few at the first: a sequence that starts the next one runs
    // beside it for a moment, and that should not allocate in mid-play.
    if (owner.routineSlots_.capacity() < 4) owner.routineSlots_.reserve(4);
    owner.routineSlots_.push_back(index);
    RoutineHandle result(this, index, s.generation);
    resume(index);
    return result;
}

bool RoutineScheduler::running(std::uint32_t slot, std::uint32_t generation) const {
    return valid({slot, generation});
}

void RoutineScheduler::resume(std::uint32_t index) {
    {
        Slot& s = slots_[index];
        s.running = true;
        auto h = s.handle;
        h.resume();
    }
    // resume() may have started other routines and moved the slot vector.
    Slot& s = slots_[index];
    s.running = false;
    if (s.handle.done() || s.stopRequested) finish(index);
}

void RoutineScheduler::finish(std::uint32_t index) {
    Slot& s = slots_[index];
    auto handle = s.handle;
    Component* owner = s.owner;
    std::vector<SlotRef> waiters = std::move(s.waiters);
    s.handle = nullptr;
    s.owner = nullptr;
    s.inUse = false;
    s.waiters.clear();
    ++s.generation;
    slots_.release(index);
    if (owner) std::erase(owner->routineSlots_, index);
    for (SlotRef w : waiters)
        if (valid(w)) ready_.push_back({slots_[w.slot].waitSeq, w});
    // Destroying the frame runs the routine's destructors; do it last, after
    // the bookkeeping is consistent again.
    if (handle) handle.destroy();
}

void RoutineScheduler::stop(const RoutineHandle& h) {
    if (h.scheduler_ != this || !valid({h.slot_, h.generation_})) return;
    Slot& s = slots_[h.slot_];
    if (s.running) {
        s.stopRequested = true;  // ended when it next suspends
        return;
    }
    finish(h.slot_);
}

void RoutineScheduler::stopAll(Component& owner) {
    // A copy, since finishing takes slots out of the list; this runs for
    // every component destroyed.
    SmallList<std::uint32_t, 8> owned;
    for (std::uint32_t index : owner.routineSlots_) owned.push_back(index);
    for (std::size_t k = 0; k < owned.size(); ++k) {
        const std::uint32_t index = owned[k];
        Slot& s = slots_[index];
        if (!s.inUse || s.owner != &owner) continue;
        if (s.running)
            s.stopRequested = true;
        else
            finish(index);
    }
}

void RoutineScheduler::beginWait(Slot& s) {
    s.waitFrame = time_.frameCount;
    s.waitSeq = ++seq_;
}

void RoutineScheduler::waitSeconds(std::uint32_t index, double seconds, bool unscaled) {
    Slot& s = slots_[index];
    beginWait(s);
    double now = unscaled ? time_.unscaledTime : time_.time;
    auto& heap = unscaled ? unscaled_ : scaled_;
    heap.push_back({now + seconds, s.waitSeq, {index, s.generation}});
    std::push_heap(heap.begin(), heap.end(), std::greater<>{});
}

void RoutineScheduler::waitFrame(std::uint32_t index) {
    Slot& s = slots_[index];
    beginWait(s);
    nextFrame_.push_back({s.waitSeq, {index, s.generation}});
}

void RoutineScheduler::waitRoutine(std::uint32_t index, const RoutineHandle& target) {
    Slot& s = slots_[index];
    beginWait(s);
    slots_[target.slot_].waiters.push_back({index, s.generation});
}

void RoutineScheduler::collectDue(std::vector<Timed>& heap, double now) {
    held_.clear();
    while (!heap.empty() && heap.front().at <= now + kTimeEpsilon) {
        std::pop_heap(heap.begin(), heap.end(), std::greater<>{});
        Timed t = heap.back();
        heap.pop_back();
        if (!valid(t.ref) || slots_[t.ref.slot].waitSeq != t.seq) continue;  // stale
        if (slots_[t.ref.slot].waitFrame >= time_.frameCount)
            held_.push_back(t);  // began this frame
        else
            due_.push_back({t.seq, t.ref});
    }
    for (const Timed& t : held_) {
        heap.push_back(t);
        std::push_heap(heap.begin(), heap.end(), std::greater<>{});
    }
}

void RoutineScheduler::runPhase() {
    due_.clear();
    collectDue(scaled_, time_.time);
    collectDue(unscaled_, time_.unscaledTime);
    std::size_t keep = 0;
    for (const Due& d : nextFrame_) {
        if (!valid(d.ref) || slots_[d.ref.slot].waitSeq != d.seq) continue;
        if (slots_[d.ref.slot].waitFrame >= time_.frameCount)
            nextFrame_[keep++] = d;
        else
            due_.push_back(d);
    }
    nextFrame_.resize(keep);
    for (const Due& d : ready_) due_.push_back(d);
    ready_.clear();
    std::sort(due_.begin(), due_.end(), [](const Due& a, const Due& b) { return a.seq < b.seq; });

    // Routines resumed here may end and wake their waiters, which then run
    // in this same phase.
    std::size_t i = 0;
    while (true) {
        for (; i < due_.size(); ++i) {
            Due d = due_[i];
            if (valid(d.ref) && slots_[d.ref.slot].waitSeq == d.seq) resume(d.ref.slot);
        }
        if (ready_.empty()) break;
        for (const Due& d : ready_) due_.push_back(d);
        ready_.clear();
    }
}

}  // namespace detail
}  // namespace engine
