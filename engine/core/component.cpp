/*
 * Forwards a component's calls to its object, or through the engine to the world and the routine
 * scheduler, which do the actual work.
 */
#include "engine/core/component.h"

#include "engine/core/detail/routine_scheduler.h"
#include "engine/core/detail/world.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const {
    return object_->transform();
}
Engine& Component::engine() const {
    return object_->engine();
}
const std::string& Component::name() const {
    return object_->name();
}

void Component::setEnabled(bool enabled) {
    engine().world().setEnabled(*this, enabled);
}

// A refusal logs an error and returns an empty handle, and the routine never starts. A disabled
// component on an active object passes, since enabled_ is not looked at.
RoutineHandle Component::startRoutine(Routine routine) {
    if (!object_->activeInHierarchy() || destroyed_) {
        Log::error("A routine could not be started on " + object_->displayText() +
                   ", which is inactive or destroyed; activate it first.");
        return {};
    }
    return engine().routines().start(*this, std::move(routine));
}

void Component::stopRoutine(const RoutineHandle& routine) {
    engine().routines().stop(routine);
}

void Component::stopAllRoutines() {
    engine().routines().stopAll(*this);
}

}  // namespace engine
