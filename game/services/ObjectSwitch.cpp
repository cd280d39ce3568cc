/*
 * Exposes SetActive to authored events and applies the flag to the object carrying this component.
 */
#include "game/services/ObjectSwitch.h"

#include "engine/content/reflection.h"
#include "engine/core/scene_object.h"

ENGINE_REFLECT_COMPONENT(ObjectSwitch) {
    type.method("SetActive", &ObjectSwitch::SetActive);
}

void ObjectSwitch::SetActive(bool active) {
    object().setActive(active);
}
