/*
 * Records an object's font size, rectangle size and position once, then derives each layout from
 * that record and the text-size step. Since nothing is computed from an already grown value, steps
 * can be applied repeatedly and in any order without adding up.
 */
#include "game/ui/effects/TextSizeFit.h"

#include "engine/content/reflection.h"
#include "engine/core/engine.h"
#include "engine/ui/text_graphic.h"
#include "engine/ui/ui_rect.h"
#include "game/shared/ReadingComfort.h"

using namespace engine;

ENGINE_REFLECT_COMPONENT(TextSizeFit) {
    type.field("largestGrowth", &TextSizeFit::largestGrowth);
    type.field("largestShift", &TextSizeFit::largestShift);
}

namespace {
bool isZero(Vec2 v) {
    return v.x == 0 && v.y == 0;
}
}  // namespace

void TextSizeFit::record() {
    // A second recording would take grown values as the base.
    if (recorded_) return;
    recorded_ = true;
    if (auto* label = getComponent<TextGraphic>()) baseFontSize_ = label->fontSize();
    UIRect& rect = UIRect::of(object());
    baseSizeDelta_ = rect.sizeDelta;
    // The authored place, which the rectangle takes when it wakes; before
    // that the transform does not hold it yet.
    basePosition_ = rect.authoredAnchoredPosition.set ? rect.authoredAnchoredPosition.value : rect.anchoredPosition();
}

void TextSizeFit::Apply(int step) {
    record();
    const float scale = ReadingComfort::TextScale(step), part = ReadingComfort::TextSizeFraction(step);
    if (auto* label = getComponent<TextGraphic>()) label->setFontSize(baseFontSize_ * scale);
    UIRect& rect = UIRect::of(object());
    // A zero growth leaves the size untouched. With a base height of 100, a growth of 40 and a
    // part of 0.5, the height becomes 120.
    if (!isZero(largestGrowth)) rect.sizeDelta = baseSizeDelta_ + largestGrowth * part;
    // Only when asked: the panel code places some objects itself.
    if (!isZero(largestShift)) rect.setAnchoredPosition(basePosition_ + largestShift * part);
}

void TextSizeFit::ApplyToAll(Engine& engine) {
    const int step = ReadingComfort::TextSize();
    for (TextSizeFit* fit : engine.findObjectsOfType<TextSizeFit>(true)) fit->Apply(step);
}

void TextSizeFit::awake() {
    Apply(ReadingComfort::TextSize());
}
