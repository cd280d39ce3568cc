/*
 * Writes the message, starts the upward move and schedules the object's removal, so one call to
 * EnableText covers its whole life.
 */
#include "game/ui/panels/Notify.h"

#include "engine/content/reflection.h"
#include "engine/core/engine.h"
#include "engine/text/localization.h"
#include "engine/tween/tween.h"

using namespace engine;

ENGINE_REFLECT_COMPONENT(Notify) {
    type.field("notifyMsg_text", &Notify::notifyMsg_text);
    type.field("notifyMsg_normaltext", &Notify::notifyMsg_normaltext);
}

void Notify::EnableText(const std::string& value) {
    if (notifyMsg_normaltext) notifyMsg_normaltext->setLine(Lines::of(value));
    StartAnimation();
    // The rise takes 0.8 s, so the message rests at the top for about 0.2 s before it goes.
    engine().destroy(object(), 1.0f);
}

void Notify::StartAnimation() {
    Tween::moveLocalY(object(), 300, 0.8f).setEase(Ease::Linear);
}
