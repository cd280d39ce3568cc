#pragma once
// A button: runs its onClick listeners when it is clicked (pressed and
// released on it) while interactable, and tints its target graphic while
// pressed or not interactable.

#include "engine/content/callback_list.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_handlers.h"

namespace engine {

class Button final : public Component, public PointerDownHandler, public PointerUpHandler, public PointerClickHandler {
  public:
    // Listeners run in the order they were added; see callback_list.h.
    CallbackList onClick;

    bool interactable() const { return interactable_; }
    void setInteractable(bool on);
    // The graphic that shows the state; empty: the object's own graphic.
    Graphic* targetGraphic() const { return target_.get(); }
    void setTargetGraphic(Graphic* g);
    // The target graphic as an image, or null.
    Image* image() const { return dynamic_cast<Image*>(target_.get()); }
    void setImage(Image* image) { setTargetGraphic(image); }
    Color normalColor() const { return normalColor_; }
    Color pressedColor() const { return pressedColor_; }
    Color disabledColor() const { return disabledColor_; }
    bool pressed() const { return pressed_; }

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onPointerDown(const PointerEventData& data) override;
    void onPointerUp(const PointerEventData& data) override;
    void onPointerClick(const PointerEventData& data) override;

  private:
    friend struct detail::UIReflection;
    void applyTint();

    bool interactable_ = true;
    Handle<Graphic> target_;
    Color normalColor_{1, 1, 1, 1};
    Color pressedColor_ = Color::rgba8(200, 200, 200);
    Color disabledColor_ = Color::rgba8(200, 200, 200, 128);
    bool pressed_ = false;
};

}  // namespace engine
