#pragma once
// Delayed tasks on a component's routines: Schedule runs a task after a delay
// of scaled game time; the routine belongs to the component and ends with it.
// Only the static members are used; no Timer is ever placed on an object.

#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"

class Timer : public engine::Component {
  public:
    // A parameterless task. Copies of one task are the same task, which is
    // how deSchedule finds what Schedule started.
    class Task {
      public:
        Task() = default;
        template <class F>
        requires(std::invocable<F&> && !std::same_as<std::remove_cvref_t<F>, Task>) Task(F f)
            : fn_(std::make_shared<std::function<void()>>(std::move(f))) {}
        void operator()() const {
            if (fn_ && *fn_) (*fn_)();
        }
        explicit operator bool() const { return fn_ && *fn_; }
        bool operator==(const Task& other) const { return fn_ == other.fn_; }

      private:
        std::shared_ptr<std::function<void()>> fn_;
    };

    // The component given to the last Schedule or deSchedule; empty once it
    // is destroyed.
    static inline engine::Handle<engine::Component> behaviour;

    // After `delay` seconds of scaled game time, runs `task` on a routine of
    // `_behaviour`.
    static void Schedule(engine::Component& _behaviour, float delay, Task task);
    // Cancels every pending run of `task` that Schedule started on
    // `_behaviour`, whatever its delay.
    static void deSchedule(engine::Component& _behaviour, float delay, Task task);

  private:
    static engine::Routine DoTask(Task task, float delay);

    struct Scheduled {
        engine::Handle<engine::Component> owner;
        Task task;
        engine::RoutineHandle routine;
    };
    static void forgetFinished();
    static inline std::vector<Scheduled> scheduled_;
};
