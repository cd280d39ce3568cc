#pragma once
// Routines: resumable procedures run by the frame loop, written as C++
// coroutines returning `Routine`. A routine is started by a component
// (Component::startRoutine), runs at once up to its first wait, and resumes in
// the routine phase of a later frame:
//
//     Routine Door::open() {
//         co_await wait::seconds(0.5);       // scaled game time
//         co_await wait::unscaledSeconds(1); // real time, ignores the time scale
//         co_await wait::nextFrame();
//         co_await startRoutine(swing());    // until that routine ends
//     }
//
// A wait never ends in the frame it began, so a wait of zero or less ends at
// the next frame. A routine ends when it returns, when it is stopped, or when
// its component is destroyed or its object becomes inactive.

#include <cstdint>
#include <utility>

#include "engine/core/coro.h"

namespace engine {

namespace detail {
class RoutineScheduler;
}

class RoutineHandle {
  public:
    RoutineHandle() = default;
    // Started and not yet ended.
    bool running() const;

  private:
    friend class detail::RoutineScheduler;
    friend struct RoutineAwaiter;
    RoutineHandle(detail::RoutineScheduler* s, std::uint32_t slot, std::uint32_t gen)
        : scheduler_(s), slot_(slot), generation_(gen) {}
    detail::RoutineScheduler* scheduler_ = nullptr;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

class Routine {
  public:
    struct promise_type {
        detail::RoutineScheduler* scheduler = nullptr;
        std::uint32_t slot = 0;

        Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
        // Frames come from a per-thread pool by size: starting a routine
        // (a sequence, a line typed) allocates nothing once a routine of its
        // size has ended.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };

    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, nullptr)) {}
    Routine& operator=(Routine&&) = delete;
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

  private:
    friend class detail::RoutineScheduler;
    explicit Routine(coro::coroutine_handle<promise_type> h) : handle_(h) {}
    coro::coroutine_handle<promise_type> release() { return std::exchange(handle_, nullptr); }
    coro::coroutine_handle<promise_type> handle_;
};

namespace wait {

struct SecondsAwaiter {
    double seconds;
    bool unscaled;
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};

struct FrameAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};

// Seconds of scaled game time: a time scale of 0.5 makes the wait last twice
// as long in real time; at time scale 0 it never ends.
inline SecondsAwaiter seconds(double s) {
    return {s, false};
}
// Seconds of unscaled time.
inline SecondsAwaiter unscaledSeconds(double s) {
    return {s, true};
}
// Until the next frame's routine phase.
inline FrameAwaiter nextFrame() {
    return {};
}

}  // namespace wait

// co_await on a handle waits until that routine ends (returns or is stopped);
// an ended or empty handle does not wait at all.
struct RoutineAwaiter {
    RoutineHandle target;
    bool await_ready() const noexcept { return !target.running(); }
    void await_suspend(coro::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};
inline RoutineAwaiter operator co_await(const RoutineHandle& h) {
    return {h};
}

}  // namespace engine
