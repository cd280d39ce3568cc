/*
 * Filters trigger entries by tag; with no callback set, a matching entry still switches the object
 * off.
 */
#include "game/minigames/OnTriggerInvoke.h"

#include "engine/content/reflection.h"
#include "engine/physics/collider.h"

using namespace engine;

ENGINE_REFLECT_COMPONENT(OnTriggerInvoke) {
    type.field("type", &OnTriggerInvoke::type);
}

void OnTriggerInvoke::onTriggerEnter(Collider& other) {
    if (!other.compareTag("scissor")) return;
    if (onTrigger) onTrigger(type);
    object().setActive(false);
}
