#include "engine/ui/text_graphic.h"

#include "engine/text/localization.h"

#include <cmath>
#include <memory>

#include "engine/content/field_range.h"
#include "engine/content/resources.h"
#include "engine/content/scene_preparation.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_rect.h"

namespace engine {

namespace {

// A label's glyphs made while its scene loads, not in the middle of play:
// every printable ASCII glyph of its font, at the size the screen shows it.
void prepareGlyphs(const Json& fields, Engine& engine, ScenePreparation& preparation) {
    float size = 36;  // fontSize_'s default
    if (auto it = fields.find("fontSize"); it != fields.end() && it->is_number()) {
        // The field's own read refuses a size outside its range; nothing to make for it.
        const double authored = it->get<double>();
        if (!(authored >= ranges::kFontSize.min && authored <= ranges::kFontSize.max)) return;
        size = static_cast<float>(authored);
    }
    std::string font;
    if (auto it = fields.find("font"); it != fields.end() && it->is_string()) font = it->get<std::string>();
    const RenderSystem* render = engine.findSystem<RenderSystem>();
    const float scale = render ? render->drawingScale() : 1.0f;
    if (!(size > 0) || !std::isfinite(size * scale)) return;
    const std::string what = "glyphs of " + (font.empty() ? std::string("the default font") : font) + " at " +
                             std::to_string(std::lround(size * scale)) + " px";
    if (preparation.has(what)) return;
    // A few dozen glyphs a slice; the next one to make is shared by the copies the load runs.
    auto next = std::make_shared<char32_t>(U' ');
    preparation.addInSlices(what, [&engine, font, size, scale, next]() -> float {
        Asset<Font> f = font.empty() ? defaultFont() : engine.resources().load<Font>(font);
        if (!f) return 1.0f;  // the label's own load says why
        for (int i = 0; i < 24 && *next < U'\x7f'; ++i, ++*next) f->glyphImage(*next, size, scale);
        return *next < U'\x7f' ? static_cast<float>(*next - U' ') / 95.0f : 1.0f;
    });
}

[[maybe_unused]] const bool kGlyphPreparers =
    addComponentPreparer("Text", prepareGlyphs) && addComponentPreparer("TextMeshLabel", prepareGlyphs);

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

const std::string& TextGraphic::text() const {
    if (!authoredLineId_.empty() && line_.empty()) {
        line_ = {authoredLineId_, text_, {}};
        revision_ = ~std::uint64_t{0};
    }
    if (!line_.empty() && revision_ != Lines::revision()) {
        revision_ = Lines::revision();
        Lines::text(line_, text_);
    }
    return text_;
}

void TextGraphic::setText(std::string_view text) {
    text_ = text;
    line_ = {};
    authoredLineId_.clear();
}

void TextGraphic::setLine(LineRef line) {
    authoredLineId_.clear();
    line_ = std::move(line);
    revision_ = Lines::revision();
    if (line_.empty())
        text_ = line_.source;
    else
        Lines::text(line_, text_);
}

const LineRef& TextGraphic::line() const {
    (void)text();  // binds an authored line
    return line_;
}

const TextLayout& TextGraphic::layoutFor(float width, float height) {
    const std::string& shown = text();
    const Asset<Font>& font = drawnFont();
    TextStyle now = style();
    if (cache_.valid && cache_.font == font && cache_.width == width && cache_.height == height &&
        sameStyle(cache_.style, now) && cache_.text == shown)
        return cache_.layout;
    cache_.valid = true;
    cache_.text = shown;
    cache_.font = font;
    cache_.style = now;
    cache_.width = width;
    cache_.height = height;
    if (font)
        layoutText(cache_.layout, *font, shown, now, width, height);
    else
        cache_.layout = TextLayout{};
    return cache_.layout;
}

void TextGraphic::populateMesh(UIMesh& mesh, const Rect& rect) {
    pixelScale_ = mesh.pixelScale();
    const TextLayout& l = layoutFor(rect.width, rect.height);
    int limit = visibleCharacters();
    // Room for every glyph, shown or not yet: a label revealed character by
    // character then grows nothing as its lines fill.
    mesh.reserveQuads(l.glyphs.size());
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
