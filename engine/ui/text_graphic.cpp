#include "engine/ui/text_graphic.h"

#include "engine/core/scene_object.h"
#include "engine/ui/ui_rect.h"

namespace engine {

namespace {
bool sameStyle(const TextStyle& a, const TextStyle& b) {
    return a.size == b.size && a.lineSpacing == b.lineSpacing && a.align == b.align &&
           a.verticalAlign == b.verticalAlign && a.wrap == b.wrap && a.pixelScale == b.pixelScale;
}
}  // namespace

TextStyle TextGraphic::style() const {
    TextStyle s;
    s.size = fontSize_;
    s.lineSpacing = lineSpacing_;
    s.align = alignment_;
    s.verticalAlign = verticalAlignment_;
    s.wrap = wrap_;
    s.pixelScale = pixelScale_;
    return s;
}

const TextLayout& TextGraphic::layout() {
    Vec2 size = UIRect::of(object()).size();
    return layoutFor(size.x, size.y);
}

const Asset<Font>& TextGraphic::drawnFont() {
    if (font_) return font_;
    // Looked up once: a lookup by path every frame would allocate.
    if (!defaultFont_) defaultFont_ = defaultFont();
    return defaultFont_;
}

const TextLayout& TextGraphic::layoutFor(float width, float height) {
    const Asset<Font>& font = drawnFont();
    TextStyle now = style();
    if (cache_.valid && cache_.font == font && cache_.width == width && cache_.height == height &&
        sameStyle(cache_.style, now) && cache_.text == text_)
        return cache_.layout;
    cache_.valid = true;
    cache_.text = text_;
    cache_.font = font;
    cache_.style = now;
    cache_.width = width;
    cache_.height = height;
    if (font) layoutText(cache_.layout, *font, text_, now, width, height);
    else cache_.layout = TextLayout{};
    return cache_.layout;
}

void TextGraphic::populateMesh(UIMesh& mesh, const Rect& rect) {
    pixelScale_ = mesh.pixelScale();
    const TextLayout& l = layoutFor(rect.width, rect.height);
    int limit = visibleCharacters();
    Color c = drawColor();
    float top = rect.y + rect.height;
    int shown = 0;
    for (const LaidOutGlyph& g : l.glyphs) {
        if (limit >= 0 && shown >= limit) break;
        ++shown;
        if (!g.atlas) continue;  // a space: counted, nothing to draw
        mesh.setTexture(g.atlas);
        // Glyph boxes run from the top left, y down; ours run y up.
        float x0 = rect.x + g.x0, x1 = rect.x + g.x1, y0 = top - g.y1, y1 = top - g.y0;
        mesh.addQuad({{x0, y0}, {g.uv0.x, g.uv1.y}, c}, {{x1, y0}, {g.uv1.x, g.uv1.y}, c},
                     {{x1, y1}, {g.uv1.x, g.uv0.y}, c}, {{x0, y1}, {g.uv0.x, g.uv0.y}, c});
    }
}

}  // namespace engine
