/*
 * Checks the text components Text and TextMeshLabel: character counts, wrapping, alignment, glyphs
 * made ahead by a scene load, and lines that follow the language. label() creates a component
 * under the fixture's canvas and quads() counts the glyphs it would draw. Layout is read straight
 * after a change, with no frame run, so the components have to notice changes by themselves. The
 * scene load test uses the plain engine fixture and brings its own screen and scene.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/content/resources.h"
#include "engine/content/scene_loader.h"
#include "engine/content/template.h"
#include "engine/render/font.h"
#include "engine/text/localization.h"
#include "engine/ui/text.h"
#include "engine/ui/text_mesh_label.h"
#include "tests/engine/ui/ui_fixture.h"

using namespace engine;

namespace {

class TextTest : public uitest::UITest {
  protected:
    template <class T>
    T& label(const char* text, Vec2 size = {600, 200}) {
        SceneObject& o = engine().createObject("label", &canvas->object());
        UIRect::of(o).sizeDelta = size;
        auto* l = o.addComponent<T>();
        l->setText(text);
        return *l;
    }
    // Each drawn glyph is a quad of two triangles. Spaces add none, so this can be lower than
    // characterCount().
    static std::size_t quads(TextGraphic& t) {
        UIMesh mesh;
        t.populateMesh(mesh, UIRect::of(t.object()).rect());
        return mesh.triangleCount() / 2;
    }
};

TEST_F(TextTest, CharacterCountIsOfLaidOutCharactersAndFollowsTheText) {
    TextMeshLabel& l = label<TextMeshLabel>("Hello world");
    EXPECT_EQ(l.characterCount(), 11);  // the space counts
    l.setText("ab\ncd");
    EXPECT_EQ(l.characterCount(), 4);  // the line break does not
    l.setText("");
    EXPECT_EQ(l.characterCount(), 0);
}

TEST_F(TextTest, MaxVisibleCharactersLimitsWhatIsDrawnNotTheLayout) {
    TextMeshLabel& l = label<TextMeshLabel>("abc def");
    EXPECT_EQ(quads(l), 6u);       // the space has nothing to draw
    // The limit counts laid-out characters, so the space uses up one of the five and four quads
    // remain.
    l.setMaxVisibleCharacters(5);  // a, b, c, space, d
    EXPECT_EQ(quads(l), 4u);
    EXPECT_EQ(l.characterCount(), 7);
    l.setMaxVisibleCharacters(0);
    EXPECT_EQ(quads(l), 0u);
    // A negative limit acts like 0 and does not mean "no limit"; kAllCharacters is the value for
    // that.
    l.setMaxVisibleCharacters(-3);
    EXPECT_EQ(quads(l), 0u);
    l.setMaxVisibleCharacters(TextMeshLabel::kAllCharacters);
    EXPECT_EQ(quads(l), 6u);
}

TEST_F(TextTest, WrappingFollowsTheRectangleWidth) {
    TextMeshLabel& l = label<TextMeshLabel>("one two three four five six", {2000, 400});
    int wide = l.layout().lineCount;
    // Only the rectangle changes here, not the label. The next layout() call must still see the
    // new width and wrap again.
    UIRect::of(l.object()).sizeDelta = {150, 400};
    int narrow = l.layout().lineCount;
    EXPECT_EQ(wide, 1);
    EXPECT_GT(narrow, 1);
    l.setWrap(false);
    EXPECT_EQ(l.layout().lineCount, 1);
}

TEST_F(TextTest, PlainTextDrawsEveryGlyphInsideItsRectangleByAlignment) {
    Text& t = label<Text>("Hi");
    t.setColor({0, 1, 0, 1});
    UIMesh mesh;
    Rect r = UIRect::of(t.object()).rect();
    t.populateMesh(mesh, r);
    // Two glyphs of two triangles each. The assertion also keeps the vertex loop below from
    // passing on an empty mesh.
    ASSERT_EQ(mesh.triangleCount(), 4u);
    float leftMost = 1e9f;
    for (const UIVertex& v : mesh.vertices()) {
        EXPECT_TRUE(r.contains(v.position)) << v.position.x << ", " << v.position.y;
        EXPECT_EQ(v.color, (Color{0, 1, 0, 1}));
        leftMost = std::min(leftMost, v.position.x);
    }
    // The margin of 20 leaves room for the gap a glyph may have on its left side.
    EXPECT_LT(leftMost, r.x + 20);  // left aligned: starts at the left edge

    t.setAlignment(TextAlign::Right);
    mesh.clear();
    t.populateMesh(mesh, r);
    // "Hi" is far narrower than half of the 600 unit rectangle, so right alignment puts every
    // vertex beyond the middle.
    for (const UIVertex& v : mesh.vertices()) EXPECT_GT(v.position.x, r.x + r.width / 2);
}

TEST_F(TextTest, AFontSizeChangeLaysOutAgain) {
    // The rectangle is wide enough that the text stays on one line at both sizes; a wrapped line
    // would not double in width.
    TextMeshLabel& l = label<TextMeshLabel>("wide text here", {10000, 400});
    float small = l.layout().width;
    l.setFontSize(72);
    // Doubling at size 72 means the default size is 36. The tolerance is 5% of the smaller width,
    // as glyph widths need not scale exactly.
    EXPECT_NEAR(l.layout().width, small * 2, small * 0.05f);
}

class TextPreparationTest : public testsupport::EngineTest {};

TEST_F(TextPreparationTest, ASceneLoadMakesItsLabelsGlyphsForTheScreenAhead) {
    // Set before the load, because the glyph size is worked out from the screen. At 540 x 960 the
    // canvas scale is 0.5.
    engine().system<RenderSystem>().setBackend(std::make_unique<NullRenderBackend>(540, 960));
    engine().resources().addFile("Scenes/Card.json", R"({"objects": [{"name": "Canvas",
        "components": [{"type": "Canvas"}],
        "children": [{"name": "Title", "components": [{"type": "Text", "fields": {"text": "Hi", "fontSize": 77}}]},
                     {"name": "Note", "components": [{"type": "TextMeshLabel", "fields": {"fontSize": 77}}]}]}]})");
    engine().scenes().setBuildList({"Scenes/Card"});
    auto load = engine().scenes().loadSceneAsync(0);
    while (!load->isDone() && !load->failed()) step();
    // The loop above also ends on failure, so this tells the two apart.
    ASSERT_TRUE(load->isDone());
    const auto names = load->preparation().names();
    // Font size 77 at scale 0.5 is 38.5 pixels, which becomes 39. Both labels need the same font
    // and size, so they share one step.
    EXPECT_EQ(std::count(names.begin(), names.end(), "glyphs of the default font at 39 px"), 1)
        << "one step for both labels: " << testing::PrintToString(names);
    // Every letter is there already: showing any text makes no atlas.
    const int atlases = defaultFont()->atlasCount();
    // Size and scale match the loaded labels. The images are ignored: the calls matter only for
    // whether they add an atlas.
    for (char32_t c : std::u32string(U"Any TEXT, typed out!")) defaultFont()->glyphImage(c, 77, 0.5f);
    EXPECT_EQ(defaultFont()->atlasCount(), atlases);
}

// A label bound to a line shows it in the language of the moment; a plain
// text unbinds it.
TEST_F(TextTest, ALabelBoundToALineFollowsEveryChangeOfLanguage) {
    const char* text = R"({"name": "Row", "components": [
        {"type": "UIRect", "fields": {"sizeDelta": [600, 100]}},
        {"type": "TextMeshLabel", "fields": {"text": "Settings", "text_line": "audioandsettings.settings"}}]})";
    auto roots = Template::parse("Test/Row", text, engine())->instantiate(engine(), &canvas->object(), false);
    ASSERT_EQ(roots.size(), 1u);
    auto& authored = *roots[0]->getComponent<TextMeshLabel>();
    TextMeshLabel& coded = label<TextMeshLabel>("");
    // The key, the source text and the value for {0}. "Level 12" has the 8 characters checked
    // below.
    coded.setLine({"complete.level", "Level {0}", {"12"}});
    // Same word as the authored label but bound to no line, so it must stay "Settings" in Spanish.
    TextMeshLabel& plain = label<TextMeshLabel>("Settings");
    EXPECT_EQ(authored.text(), "Settings");
    EXPECT_EQ(coded.characterCount(), 8);

    engine().system<Localization>().setLanguage("es");
    EXPECT_EQ(authored.text(), "Ajustes");
    EXPECT_EQ(coded.text(), "Nivel 12");
    EXPECT_EQ(plain.text(), "Settings");
    // The line keeps its source text while text() gives the translation.
    EXPECT_EQ(authored.line().source, "Settings");

    coded.setText("42");  // from now on a plain text
    // A label still bound would go back to "Level 12" here, so "42" shows that setText() dropped
    // the line.
    engine().system<Localization>().setLanguage("en");
    EXPECT_EQ(authored.text(), "Settings");
    EXPECT_EQ(coded.text(), "42");
    EXPECT_TRUE(coded.line().empty());
}

}  // namespace
