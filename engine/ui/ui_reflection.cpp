// What templates may author on UI components, and the names of their enums.

#include "engine/content/reflection.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/text_mesh_label.h"
#include "engine/ui/touch_area.h"
#include "engine/ui/ui_input_dispatcher.h"
#include "engine/ui/ui_rect.h"

namespace engine {

namespace detail {
// Friend of the UI components, so that their private state can be authored.
struct UIReflection {
    // The member pointers name the base class Graphic while T is the concrete component, so the
    // same two fields go into the builder of each type that calls this. Image and TouchArea reach
    // it directly or through image(), Text and TextMeshLabel through text(). A field added here
    // becomes authorable on all four.
    template <class T>
    static void graphic(ComponentTypeBuilder<T>& type) {
        type.field("color", &Graphic::color_);
        type.field("raycastTarget", &Graphic::raycastTarget_);
    }
    static void image(ComponentTypeBuilder<Image>& type) {
        graphic(type);
        type.field("sprite", &Image::sprite_);
        type.field("type", &Image::type_);
        type.field("preserveAspect", &Image::preserveAspect_);
        type.field("fillMethod", &Image::fillMethod_);
        type.field("fillOrigin", &Image::fillOrigin_);
        type.field("fillAmount", &Image::fillAmount_);
        type.field("fillClockwise", &Image::fillClockwise_);
    }
    // Calls graphic() first, so both kinds of label also take color and raycastTarget. The
    // pointers name TextGraphic, the base that holds the text state, which is why one body serves
    // Text and TextMeshLabel.
    template <class T>
    static void text(ComponentTypeBuilder<T>& type) {
        graphic(type);
        type.field("text", &TextGraphic::text_);
        // The string is the name templates use and need not match the member: renaming
        // authoredLineId_ leaves templates working, while changing "text_line" breaks those that
        // author it.
        type.field("text_line", &TextGraphic::authoredLineId_);
        type.field("font", &TextGraphic::font_);
        type.field("fontSize", &TextGraphic::fontSize_, ranges::kFontSize);
        type.field("alignment", &TextGraphic::alignment_);
        type.field("verticalAlignment", &TextGraphic::verticalAlignment_);
        type.field("wrap", &TextGraphic::wrap_);
        type.field("lineSpacing", &TextGraphic::lineSpacing_);
    }
    // Builds on text(), which builds on graphic(): 2 graphic fields, 8 text fields and this one
    // make 11 on a TextMeshLabel.
    static void textMesh(ComponentTypeBuilder<TextMeshLabel>& type) {
        text(type);
        type.field("maxVisibleCharacters", &TextMeshLabel::maxVisibleCharacters_);
    }
    // Does not go through graphic(), so a button has no color or raycastTarget of its own here;
    // targetGraphic refers to the graphic instead.
    static void button(ComponentTypeBuilder<Button>& type) {
        type.field("interactable", &Button::interactable_);
        type.field("targetGraphic", &Button::target_);
        type.field("normalColor", &Button::normalColor_);
        type.field("pressedColor", &Button::pressedColor_);
        type.field("disabledColor", &Button::disabledColor_);
        type.field("onClick", &Button::onClick);
    }
};
}  // namespace detail

// An enumerator can be authored only under a name listed in its table, so a new render mode needs
// a pair here as well.
ENGINE_REFLECT_ENUM(Canvas::RenderMode,
                    {{"overlay", Canvas::RenderMode::Overlay}, {"camera", Canvas::RenderMode::Camera}});
ENGINE_REFLECT_ENUM(Image::Type, {{"simple", Image::Type::Simple},
                                  {"sliced", Image::Type::Sliced},
                                  {"filled", Image::Type::Filled}});
ENGINE_REFLECT_ENUM(Image::FillMethod, {{"horizontal", Image::FillMethod::Horizontal},
                                        {"vertical", Image::FillMethod::Vertical},
                                        {"radial360", Image::FillMethod::Radial360}});

// Text alignment belongs to the font layout; UI labels are where it is authored.
ENGINE_REFLECT_ENUM(TextAlign, {{"left", TextAlign::Left}, {"center", TextAlign::Center}, {"right", TextAlign::Right}});
// The centre value is "middle" here but "center" in TextAlign above; the two spellings are not
// interchangeable.
ENGINE_REFLECT_ENUM(TextVerticalAlign, {{"top", TextVerticalAlign::Top},
                                        {"middle", TextVerticalAlign::Middle},
                                        {"bottom", TextVerticalAlign::Bottom}});

ENGINE_REFLECT_COMPONENT(UIRect) {
    type.field("anchorMin", &UIRect::anchorMin);
    type.field("anchorMax", &UIRect::anchorMax);
    type.field("pivot", &UIRect::pivot);
    type.field("sizeDelta", &UIRect::sizeDelta, ranges::kLength);
    // Bound to an AuthoredPosition, not a plain Vec2: its `set` flag tells an authored position of
    // zero from a field left out, in which case the object's own position stands.
    type.field("anchoredPosition", &UIRect::authoredAnchoredPosition);
}

ENGINE_REFLECT_COMPONENT(Canvas) {
    type.field("renderMode", &Canvas::renderMode);
    type.field("camera", &Canvas::camera);
    type.field("referenceResolution", &Canvas::referenceResolution);
    type.field("sortingOrder", &Canvas::sortingOrder);
}

ENGINE_REFLECT_COMPONENT(Image) {
    detail::UIReflection::image(type);
}

ENGINE_REFLECT_COMPONENT(TouchArea) {
    detail::UIReflection::graphic(type);
}

ENGINE_REFLECT_COMPONENT(Text) {
    detail::UIReflection::text(type);
}
ENGINE_REFLECT_COMPONENT(TextMeshLabel) {
    detail::UIReflection::textMesh(type);
}
ENGINE_REFLECT_COMPONENT(Button) {
    detail::UIReflection::button(type);
}
ENGINE_REFLECT_COMPONENT(UIInputDispatcher) {
    type.field("dragThreshold", &UIInputDispatcher::dragThreshold);
}

}  // namespace engine
