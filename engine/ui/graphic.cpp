/*
 * Multiplies colour and tint channel by channel for drawing, and obtains the object's UIRect on
 * awake.
 */
#include "engine/ui/graphic.h"

#include "engine/core/scene_object.h"
#include "engine/ui/ui_rect.h"

namespace engine {

Color Graphic::drawColor() const {
    return {color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a};
}

void Graphic::awake() {
    UIRect::of(object());
}

}  // namespace engine
