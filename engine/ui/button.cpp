/*
 * Turns pointer events into a pressed flag and clicks, and has applyTint() recolour the target
 * graphic after each change of state.
 */
#include "engine/ui/button.h"

#include "engine/core/scene_object.h"

namespace engine {

void Button::awake() {
    // A graphic that is already set is kept.
    if (!target_) target_ = object().getComponent<Graphic>();
}

void Button::setInteractable(bool on) {
    interactable_ = on;
    // Otherwise the button would look pressed when made interactable again.
    if (!on) pressed_ = false;
    applyTint();
}

void Button::setTargetGraphic(Graphic* g) {
    // The old graphic would otherwise keep this button's last tint.
    if (Graphic* old = target_.get()) old->setTint({1, 1, 1, 1});
    target_ = g;
    applyTint();
}

// Inactive wins over not interactable, which wins over pressed.
void Button::applyTint() {
    Graphic* g = target_.get();
    if (!g) return;
    if (!isActiveAndEnabled())
        g->setTint({1, 1, 1, 1});
    else if (!interactable_)
        g->setTint(disabledColor_);
    else
        g->setTint(pressed_ ? pressedColor_ : normalColor_);
}

void Button::onEnable() {
    applyTint();
}

void Button::onDisable() {
    pressed_ = false;
    applyTint();
}

void Button::onPointerDown(const PointerEventData&) {
    if (!interactable_) return;
    pressed_ = true;
    applyTint();
}

void Button::onPointerUp(const PointerEventData&) {
    pressed_ = false;
    applyTint();
}

void Button::onPointerClick(const PointerEventData&) {
    if (interactable_) onClick.invoke();
}

}  // namespace engine
