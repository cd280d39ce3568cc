#pragma once
// What the two UI labels share: a text laid out by the engine from the font
// file inside the element's rectangle, drawn as glyph quads in its colour.
// The layout is cached and redone when the text, the font, the style or the
// rectangle's size change.
//
// A label may be bound to a line (authored as "text_line" next to "text", or
// set with setLine()): it then shows that line in the language of the moment
// and follows every change of language.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/content/asset.h"
#include "engine/render/font.h"
#include "engine/text/line_text.h"
#include "engine/ui/graphic.h"

namespace engine {

class TextGraphic : public Graphic {
  public:
    // What the label shows now.
    const std::string& text() const;
    // A plain text, bound to no line.
    void setText(std::string_view text);
    // Shows `line` in the current language, now and after every change.
    void setLine(LineRef line);
    // The line shown, or an empty one.
    const LineRef& line() const;
    // Empty: the engine's default font.
    const Asset<Font>& font() const { return font_; }
    void setFont(Asset<Font> font) { font_ = std::move(font); }
    // Canvas units per em.
    float fontSize() const { return fontSize_; }
    void setFontSize(float size) { fontSize_ = size; }
    TextAlign alignment() const { return alignment_; }
    void setAlignment(TextAlign a) { alignment_ = a; }
    TextVerticalAlign verticalAlignment() const { return verticalAlignment_; }
    void setVerticalAlignment(TextVerticalAlign a) { verticalAlignment_ = a; }
    // Wraps at word boundaries inside the rectangle's width.
    bool wrap() const { return wrap_; }
    void setWrap(bool on) { wrap_ = on; }
    // A multiple of the font's line height.
    float lineSpacing() const { return lineSpacing_; }
    void setLineSpacing(float multiple) { lineSpacing_ = multiple; }
    TextStyle style() const;

    // The text laid out in the current rectangle (glyph images for the
    // screen it was last drawn on).
    const TextLayout& layout();

    void populateMesh(UIMesh& mesh, const Rect& rect) override;

  protected:
    // How many laid-out characters are drawn.
    virtual int visibleCharacters() const { return -1; }  // negative: all

  private:
    friend struct detail::UIReflection;
    const TextLayout& layoutFor(float width, float height);
    const Asset<Font>& drawnFont();

    mutable std::string text_;
    mutable LineRef line_;
    std::string authoredLineId_;          // "text_line": bound to the authored text on first use
    mutable std::uint64_t revision_ = 0;  // of the language text_ was made in
    Asset<Font> font_;
    Asset<Font> defaultFont_;  // when font_ is empty
    float fontSize_ = 36;
    TextAlign alignment_ = TextAlign::Left;
    TextVerticalAlign verticalAlignment_ = TextVerticalAlign::Top;
    bool wrap_ = true;
    float lineSpacing_ = 1;
    float pixelScale_ = 1;  // of the canvas it was last drawn on

    struct Cache {
        bool valid = false;
        std::string text;
        Asset<Font> font;  // held, so that its address cannot be reused
        TextStyle style;
        float width = 0, height = 0;
        TextLayout layout;
    } cache_;
};

}  // namespace engine
