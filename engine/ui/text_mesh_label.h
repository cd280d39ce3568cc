#pragma once
// The text-mesh label: a UI label that can show only the first laid-out
// characters (for typewriter and reveal effects) and tells how many
// characters its text lays out to.

#include <limits>

#include "engine/ui/text_graphic.h"

namespace engine {

class TextMeshLabel final : public TextGraphic {
  public:
    static constexpr int kAllCharacters = 99999;

    // Laid-out characters drawn; the rest keep their place but stay unseen.
    int maxVisibleCharacters() const { return maxVisibleCharacters_; }
    void setMaxVisibleCharacters(int count) { maxVisibleCharacters_ = count; }
    // Characters of the current text as laid out (spaces included, line
    // breaks not), computed now if the text changed.
    int characterCount() { return layout().characterCount(); }

  protected:
    int visibleCharacters() const override { return maxVisibleCharacters_ < 0 ? 0 : maxVisibleCharacters_; }

  private:
    friend struct detail::UIReflection;
    int maxVisibleCharacters_ = kAllCharacters;
};

}  // namespace engine
