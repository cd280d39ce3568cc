/*
 * Renders UI elements for one frame and reads the draw list back to check drawing order, pixel
 * positions, visibility and scale. The tests set up elements, call step() to produce a frame and
 * only then look at it, so a later change needs another step() to show. Plain colours serve as
 * labels that tell which element a vertex came from.
 */
#include <gmock/gmock.h>

#include "engine/ui/text_mesh_label.h"
#include "tests/engine/ui/ui_fixture.h"

using namespace engine;

namespace {

class CanvasDrawTest : public uitest::UITest {
  protected:
    const DrawList& frame() { return engine().system<RenderSystem>().lastFrame(); }
    // The colours of the frame's triangles, in drawing order, one per run.
    std::vector<Color> colours() {
        std::vector<Color> out;
        const auto& v = frame().vertices();
        // Goes through the indices because they give the drawing order. Only neighbours are
        // merged, so red, blue, red yields three entries.
        for (std::uint32_t i : frame().indices())
            if (out.empty() || !(out.back() == v[i].color)) out.push_back(v[i].color);
        return out;
    }
    static constexpr Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1}, kGreen{0, 1, 0, 1};
};

TEST_F(CanvasDrawTest, ParentsDrawBeforeChildrenInScreenPixelsYDown) {
    Image& panel = element("panel", {0, 0, 1080, 1920});
    panel.setColor(kRed);
    Image& child = element("child", {100, 200, 300, 100}, &panel.object());
    child.setColor(kBlue);
    element("sibling", {0, 0, 10, 10}).setColor(kGreen);
    step();
    // The child comes before the panel's sibling: a whole subtree is drawn before the next sibling
    // starts.
    EXPECT_THAT(colours(), testing::ElementsAre(kRed, kBlue, kGreen));
    // The child's lower-left corner (100, 200) y up is (100, 1720) y down.
    bool found = false;
    for (const DrawVertex& v : frame().vertices())
        if (v.color == kBlue && v.position.x == 100 && v.position.y == 1720) found = true;
    EXPECT_TRUE(found);
}

TEST_F(CanvasDrawTest, InactiveObjectsDisabledGraphicsAndCanvasesAreLeftOut) {
    element("shown", {0, 0, 10, 10}).setColor(kRed);
    element("inactive", {0, 0, 10, 10}).object().setActive(false);
    element("disabled", {0, 0, 10, 10}).setEnabled(false);
    step();
    EXPECT_THAT(colours(), testing::ElementsAre(kRed));
    canvas->setEnabled(false);
    step();
    EXPECT_TRUE(frame().vertices().empty());
}

TEST_F(CanvasDrawTest, HalfSizeScreenDrawsAtHalfScale) {
    screen().resize(540, 960);
    element("box", {100, 200, 300, 100}).setColor(kBlue);
    step();
    // Starts inside out so that the first vertex replaces both bounds.
    Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (const DrawVertex& v : frame().vertices()) {
        lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y)};
        hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y)};
    }
    // At scale 0.5, x 100..400 becomes 50..200 and y 200..300 becomes 100..150, which is then
    // flipped within the height of 960 to 810..860.
    EXPECT_EQ(lo, (Vec2{50, 960 - 150}));
    EXPECT_EQ(hi, (Vec2{200, 960 - 100}));
}

TEST_F(CanvasDrawTest, LabelsDrawTheirVisibleGlyphsWithTheFontAtlas) {
    SceneObject& o = engine().createObject("label", &canvas->object());
    UIRect::of(o).sizeDelta = {800, 200};
    auto* l = o.addComponent<TextMeshLabel>();
    l->setText("abcd");
    l->setMaxVisibleCharacters(2);
    step();
    std::size_t textured = 0;
    // A glyph is two triangles, so six indices; batches without a texture are not text and are
    // passed over.
    for (const DrawBatch& b : frame().batches())
        if (b.texture) textured += b.indexCount / 6;
    EXPECT_EQ(textured, 2u);
}

}  // namespace
