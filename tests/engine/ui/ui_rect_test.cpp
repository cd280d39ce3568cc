/*
 * Checks how an element's anchors, pivot, size delta and anchored position become a rectangle
 * inside its parent and on the screen. The tests hang elements on the fixture's canvas, set the
 * layout fields and read the result back as local values or screen corners. Screen changes go
 * through a helper that also steps the engine, because canvases are laid out during a frame. The
 * expected numbers rest on a starting screen of 1080 by 1920. The last two tests reach the layout
 * and UI fields through JSON templates, one valid and one with a bad enum value.
 */
#include <gmock/gmock.h>

#include "engine/content/template.h"
#include "tests/engine/ui/ui_fixture.h"

using namespace engine;

namespace {

class UIRectTest : public uitest::UITest {
  protected:
    // Without a parent the element hangs directly on the canvas, so its anchors refer to the whole
    // canvas area.
    UIRect& rectOn(const char* name, SceneObject* parent = nullptr) {
        return UIRect::of(engine().createObject(name, parent ? parent : &canvas->object()));
    }
    // The rectangle on the screen: lower-left and upper-right corners.
    static std::pair<Vec2, Vec2> onScreen(UIRect& r) {
        // Two diagonal corners describe the rectangle fully only while it is not rotated.
        Vec3 c[4];
        r.worldCorners(c);
        return {c[0].xy(), c[2].xy()};
    }
    void resizeScreen(int w, int h) {
        screen().resize(w, h);
        step();  // the UI pass lays canvases out and moves the elements
    }
};

// Allows less than 0.001 of difference per coordinate, since scaling and transform arithmetic can
// leave rounding errors that exact equality would reject.
MATCHER_P2(Spans, lo, hi, "") {
    return std::fabs(arg.first.x - lo.x) < 1e-3f && std::fabs(arg.first.y - lo.y) < 1e-3f &&
           std::fabs(arg.second.x - hi.x) < 1e-3f && std::fabs(arg.second.y - hi.y) < 1e-3f;
}

TEST_F(UIRectTest, CornerAnchoredElementKeepsItsMarginsWhenTheScreenGrows) {
    UIRect& r = rectOn("badge");
    r.anchorMin = r.anchorMax = r.pivot = {1, 1};  // the top-right corner
    r.sizeDelta = {100, 50};
    r.setAnchoredPosition({-20, -30});
    // The pivot lies 20 left of and 30 below the screen's corner: 1080 - 20 = 1060 and 1920 - 30 =
    // 1890. Taking off the 100 by 50 size gives 960 and 1840. At height 2340 both y values rise by
    // 420.
    EXPECT_THAT(onScreen(r), Spans(Vec2{960, 1840}, Vec2{1060, 1890}));
    resizeScreen(1080, 2340);  // a taller phone: the canvas grows in height
    EXPECT_THAT(onScreen(r), Spans(Vec2{960, 2260}, Vec2{1060, 2310}));
    EXPECT_EQ(r.anchoredPosition(), (Vec2{-20, -30}));
}

TEST_F(UIRectTest, StretchedElementFollowsItsParentsSize) {
    UIRect& panel = rectOn("panel");
    panel.anchorMin = {0, 0};
    panel.anchorMax = {1, 1};
    panel.sizeDelta = {-40, -100};  // 20 px margins left and right, 50 top and bottom
    // Between spread anchors, sizeDelta is added to the anchor span: 1080 - 40 = 1040 and 1920 -
    // 100 = 1820. No step runs before this read, so the size must follow the fields at once.
    EXPECT_EQ(panel.size(), (Vec2{1040, 1820}));
    EXPECT_THAT(onScreen(panel), Spans(Vec2{20, 50}, Vec2{1060, 1870}));

    // A child in the panel's lower-left corner follows the panel.
    UIRect& corner = rectOn("corner", &panel.object());
    corner.anchorMin = corner.anchorMax = corner.pivot = {0, 0};
    corner.sizeDelta = {10, 10};
    corner.setAnchoredPosition({5, 5});
    EXPECT_THAT(onScreen(corner), Spans(Vec2{25, 55}, Vec2{35, 65}));

    panel.sizeDelta = {-200, -400};  // the panel shrinks: 100 and 200 px margins
    // Nothing on the child was touched; its offset of 5 now counts from the panel's new corner,
    // giving 100 + 5 and 200 + 5.
    EXPECT_THAT(onScreen(corner), Spans(Vec2{105, 205}, Vec2{115, 215}));
    resizeScreen(2160, 3840);  // twice the size: canvas units stay, pixels double
    EXPECT_THAT(onScreen(corner), Spans(Vec2{210, 410}, Vec2{230, 430}));
}

TEST_F(UIRectTest, TransformIsTheTruthForPlacement) {
    UIRect& r = rectOn("box");  // centre anchors, centre pivot
    r.setAnchoredPosition({100, -50});
    // The two positions agree here only because the anchors sit at the canvas centre, which is
    // also the origin of the child's local space.
    EXPECT_EQ(r.transform().localPosition(), (Vec3{100, -50, 0}));
    r.transform().setLocalPosition({7, 8, 3});  // as a tween would
    EXPECT_EQ(r.anchoredPosition(), (Vec2{7, 8}));
    r.setAnchoredPosition({1, 2});
    EXPECT_EQ(r.transform().localPosition().z, 3);  // depth is kept

    // Moving the anchors keeps the anchored position: the box goes along.
    r.anchorMin = r.anchorMax = {0, 0};
    EXPECT_EQ(r.anchoredPosition(), (Vec2{1, 2}));
    // The anchor point is now the canvas's lower-left corner, (-540, -960) from its centre, so the
    // local position becomes (-539, -958).
    EXPECT_EQ(r.transform().localPosition().xy(), (Vec2{-540 + 1, -960 + 2}));
}

TEST_F(UIRectTest, PivotAndSizeGiveTheLocalRectangle) {
    UIRect& r = rectOn("box");
    r.pivot = {0, 1};
    r.sizeDelta = {300, 200};
    // A pivot of (0, 1) puts the local origin at the top-left corner, so the 200 units of height
    // run downwards from 0 to -200.
    EXPECT_EQ(r.rect(), (Rect{0, -200, 300, 200}));
    r.setSize({50, 60});
    EXPECT_EQ(r.size(), (Vec2{50, 60}));
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 0};
    r.setSize({50, 60});
    // setSize takes the wanted final size and solves for sizeDelta. Horizontally the anchors
    // already span 1080, so a width of 50 needs -1030; vertically they coincide and 60 is stored
    // unchanged.
    EXPECT_EQ(r.sizeDelta, (Vec2{50 - 1080, 60}));
}

TEST_F(UIRectTest, NewParentKeepsTheTransformAsItIs) {
    UIRect& a = rectOn("a");
    a.anchorMin = a.anchorMax = {0, 0};
    a.setAnchoredPosition({100, 100});
    Vec3 world = a.transform().position();
    UIRect& other = rectOn("other");
    other.sizeDelta = {500, 500};
    a.object().setParent(&other.object());
    EXPECT_EQ(a.transform().position(), world);
    // Now relative to the new parent's lower-left corner (-250, -250).
    Vec2 ap = a.anchoredPosition();
    // In the canvas the element sat at (-440, -860). The new parent is centred there too, so the
    // local position is unchanged, and measuring from (-250, -250) gives (-190, -610).
    EXPECT_NEAR(ap.x, -540 + 100 + 250, 1e-3f);
    EXPECT_NEAR(ap.y, -960 + 100 + 250, 1e-3f);
}

TEST_F(UIRectTest, TemplatesAuthorAnchoredPositionsAndUiFields) {
    const char* text = R"({
        "name": "Panel",
        "components": [{"type": "UIRect", "fields": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                                                     "sizeDelta": [200, 80], "anchoredPosition": [30, -40]}},
                       {"type": "Image", "fields": {"color": "#ff000080", "type": "filled", "fillMethod": "radial360",
                                                    "fillAmount": 0.25, "fillOrigin": 2, "raycastTarget": false}},
                       {"type": "Button", "fields": {"interactable": false}}],
        "children": [{"name": "Label", "position": [5, 6, 0],
                      "components": [{"type": "TextMeshLabel", "fields": {"text": "Hello", "fontSize": 48,
                                                                          "alignment": "center",
                                                                          "maxVisibleCharacters": 3}}]}]
    })";
    auto t = Template::parse("Test/Panel", text, engine());
    auto roots = t->instantiate(engine(), &canvas->object(), false);
    ASSERT_EQ(roots.size(), 1u);
    SceneObject& panel = *roots[0];
    UIRect& r = *panel.getComponent<UIRect>();
    EXPECT_EQ(r.anchoredPosition(), (Vec2{30, -40}));
    // Anchor and pivot are both top-left: x starts at 30, the top edge is 1920 - 40 = 1880, and
    // the 200 by 80 size gives the other two edges.
    EXPECT_THAT(onScreen(r), Spans(Vec2{30, 1800}, Vec2{230, 1880}));
    auto* image = panel.getComponent<Image>();
    EXPECT_EQ(image->type(), Image::Type::Filled);
    EXPECT_EQ(image->fillMethod(), Image::FillMethod::Radial360);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.25f);
    EXPECT_EQ(image->fillOrigin(), 2);
    EXPECT_FALSE(image->raycastTarget());
    // The last two hex digits of the colour are alpha: 80 in hex is 128 of 255.
    EXPECT_FLOAT_EQ(image->color().a, 128 / 255.0f);
    auto* button = panel.getComponent<Button>();
    EXPECT_FALSE(button->interactable());
    // The template names no target graphic; the button ends up with the Image on its own object.
    EXPECT_EQ(button->targetGraphic(), image);

    // The child's template lists only a TextMeshLabel, yet the object is expected to have a UIRect
    // as well.
    SceneObject& label = *panel.findChild("Label");
    // No anchoredPosition authored: the template's position places it.
    EXPECT_EQ(label.getComponent<UIRect>()->transform().localPosition(), (Vec3{5, 6, 0}));
    auto* tm = label.getComponent<TextMeshLabel>();
    ASSERT_NE(tm, nullptr);
    EXPECT_EQ(tm->text(), "Hello");
    EXPECT_EQ(tm->fontSize(), 48);
    EXPECT_EQ(tm->alignment(), TextAlign::Center);
    EXPECT_EQ(tm->maxVisibleCharacters(), 3);
}

TEST_F(UIRectTest, BadUiFieldNamesThePlace) {
    const char* text = R"({"name": "P", "components": [{"type": "Image", "fields": {"fillMethod": "diagonal"}}]})";
    try {
        // Parsing alone must throw, before anything is instantiated. The message has to name the
        // offending field and at least one accepted value, so that a template's author can find
        // and correct the entry.
        Template::parse("Test/Bad", text, engine());
        FAIL() << "a bad enum value was accepted";
    } catch (const ContentError& e) {
        EXPECT_THAT(e.what(), testing::HasSubstr("fillMethod"));
        EXPECT_THAT(e.what(), testing::HasSubstr("radial360"));
    }
}

}  // namespace
