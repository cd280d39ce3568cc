#pragma once
// Switches all UI pointer input on or off, through the scene's UI input
// dispatcher. Presses in progress when it goes off still get their release.

#include "engine/core/handle.h"
#include "engine/ui/ui_input_dispatcher.h"

class EventSystemUtility {
  public:
    // Taken from the engine's current dispatcher when first needed, and again
    // whenever the one held is gone.
    static inline engine::Handle<engine::UIInputDispatcher> eventSystem;

    static void SetActiveInput(bool active);
};
