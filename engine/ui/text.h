#pragma once
// The plain UI text label.

#include "engine/ui/text_graphic.h"

namespace engine {

class Text final : public TextGraphic {};

}  // namespace engine
