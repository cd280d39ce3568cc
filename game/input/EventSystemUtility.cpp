/*
 * With no current dispatcher the request is dropped, not kept for later.
 */
#include "game/input/EventSystemUtility.h"

void EventSystemUtility::SetActiveInput(bool active) {
    if (!eventSystem) eventSystem = engine::UIInputDispatcher::current();
    if (eventSystem) eventSystem->setEnabled(active);
}
