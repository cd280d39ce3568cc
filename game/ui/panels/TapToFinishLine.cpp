#include "game/ui/panels/TapToFinishLine.h"

#include "engine/content/reflection.h"
#include "engine/ui/graphic.h"
#include "game/shared/ReadingComfort.h"

using namespace engine;

ENGINE_REFLECT_COMPONENT(TapToFinishLine) {
    type.field("line", &TapToFinishLine::line);
}

bool TapToFinishLine::finishable() const {
    return line && line->IsTyping() && ReadingComfort::TapFinishesLine();
}

void TapToFinishLine::update() {
    if (auto* graphic = getComponent<Graphic>()) graphic->setRaycastTarget(finishable());
}

void TapToFinishLine::onPointerDown(const PointerEventData& /*data*/) {
    // The press that made the graphic a target may land after the line ended.
    if (finishable()) line->ShowWholeText();
}
