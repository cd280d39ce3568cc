/*
 * Counts gestures as the scene's TouchScript reports them. update() looks for a detector each
 * frame until it finds one, then subscribes the handlers.
 */
#include "apps/web/gesture_probe.h"

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "game/input/TouchScript.h"

using namespace engine;

GestureProbe& GestureProbe::create(Engine& engine) {
    SceneObject& o = engine.createObject("GestureProbe");
    // The probe stays through scene changes, so its counts carry on into the next scene.
    engine.keepOnSceneChange(o);
    return *o.addComponent<GestureProbe>();
}

void GestureProbe::update() {
    // Prevents a second subscription, which would count each gesture twice.
    if (detector_) return;
    // Not Instance(), which would make a detector where the scene has none.
    TouchScript* touch = engine().findObjectOfType<TouchScript>();
    if (!touch) return;
    detector_ = Handle<TouchScript>(touch);
    touch->OnMouseDown.add<&GestureProbe::onDown>(this);
    touch->OnMouseUp.add<&GestureProbe::onUp>(this);
    touch->OnClick.add<&GestureProbe::onClick>(this);
    touch->OnDragStart.add<&GestureProbe::onDrag>(this);
}

void GestureProbe::onDrag() {
    ++counts_.drag;
    // A drag that starts with two fingers down raises drag alone.
    if (Input::touchCount() == 1) ++counts_.dragOneTouch;
}
