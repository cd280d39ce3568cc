#include "game/toolkit/Timer.h"

#include <algorithm>

#include "engine/content/reflection.h"

ENGINE_REFLECT_COMPONENT(Timer) {}

engine::Routine Timer::DoTask(Task task, float delay) {
    co_await engine::wait::seconds(static_cast<double>(delay));
    task();
}

void Timer::forgetFinished() {
    // A routine handle is asked only while its owner lives: the owner's
    // engine, and so its scheduler, exists as long as the owner does.
    std::erase_if(scheduled_, [](const Scheduled& s) { return !s.owner || !s.routine.running(); });
}

void Timer::Schedule(engine::Component& _behaviour, float delay, Task task) {
    behaviour = &_behaviour;
    forgetFinished();
    engine::RoutineHandle routine = _behaviour.startRoutine(DoTask(task, delay));
    scheduled_.push_back({&_behaviour, std::move(task), routine});
}

void Timer::deSchedule(engine::Component& _behaviour, float, Task task) {
    behaviour = &_behaviour;
    forgetFinished();
    for (const Scheduled& s : scheduled_)
        if (s.owner.get() == &_behaviour && s.task == task) _behaviour.stopRoutine(s.routine);
    forgetFinished();
}
