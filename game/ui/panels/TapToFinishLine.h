#pragma once
// On a bubble: while its line is still being typed, and the player keeps
// "tap to finish" on (ReadingComfort), the bubble takes a press on it and
// shows the whole line at once. At any other time it lets presses through
// to what lies under it, as a bubble always does; the level decides when the
// line is over, whether it was typed out or finished by a tap.

#include "engine/core/component.h"
#include "engine/ui/pointer_handlers.h"
#include "game/ui/panels/TypeEffect.h"

class TapToFinishLine : public engine::Component, public engine::PointerDownHandler {
  public:
    engine::Handle<TypeEffect> line;  // authored: the typewriter of the bubble's line

    // The bubble's graphic takes pointer input only while there is a line to finish.
    void update() override;
    void onPointerDown(const engine::PointerEventData& data) override;

  private:
    bool finishable() const;
};
