#include <gmock/gmock.h>

#include "engine/content/resources.h"
#include "engine/core/detail/routine_scheduler.h"
#include "engine/text/localization.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text_mesh_label.h"
#include "engine/ui/ui_rect.h"
#include "game/ui/panels/TypeEffect.h"
#include "tests/game/support/game_test.h"

using namespace engine;
using testing::ElementsAre;

namespace {

class TypeEffectTest : public testsupport::GameTestBase {
  protected:
    TypeEffectTest() {
        SceneObject& canvas = engine().createObject("Canvas");
        canvas.addComponent<Canvas>();
        SceneObject& o = engine().createObject("Label", &canvas);
        UIRect::of(o).setSize({800, 200});
        label = o.addComponent<TextMeshLabel>();
        effect = o.addComponent<TypeEffect>();
        step();  // the effect takes its label on its first frame
    }
    TextMeshLabel* label = nullptr;
    TypeEffect* effect = nullptr;
};

TEST_F(TypeEffectTest, TheTypewriterAddsACharacterEvery30Milliseconds) {
    label->setText("Pip");
    std::uint64_t start = frame();
    effect->StartShowingText();
    std::vector<std::string> seen{label->text()};
    // 0.03 s is 1.8 frames: steps land on frames 2 and 4 after the start.
    for (int f = 1; f <= 4; ++f) {
        step();
        seen.push_back(label->text());
    }
    EXPECT_THAT(seen, ElementsAre("P", "P", "Pi", "Pi", "Pip"));
    EXPECT_EQ(effect->charA, u"Pip");
    // Each wait ends at the first frame its time has passed (0.03 s: 2 frames,
    // 0.05 s: 3), so the run ends 3 x 2 + 3 frames after the start.
    while (engine().routines().activeCount() > 0 && frame() < start + 20) step();
    EXPECT_EQ(frame(), start + 9);
}

TEST_F(TypeEffectTest, AnEmptyTextEndsAfterThePauseAndStaysEmpty) {
    label->setText("");
    std::uint64_t start = frame();
    effect->StartShowingText();
    while (engine().routines().activeCount() > 0 && frame() < start + 20) step();
    EXPECT_EQ(frame(), start + 3);
    EXPECT_EQ(label->text(), "");
}

TEST_F(TypeEffectTest, TheRevealCountsUpHoldsTheWholeTextAndStartsAgain) {
    label->setText("Hello");
    ASSERT_EQ(label->characterCount(), 5);
    std::uint64_t start = frame();
    effect->StartRevelEffect();
    // (frames after the start, visible count) at each change: 0.05 s is 3
    // frames, the hold of 1.05 s 63.
    std::vector<std::pair<std::uint64_t, int>> changes{{0, label->maxVisibleCharacters()}};
    for (int f = 0; f < 84; ++f) {
        step();
        if (changes.back().second != label->maxVisibleCharacters())
            changes.emplace_back(frame() - start, label->maxVisibleCharacters());
    }
    EXPECT_THAT(changes, ElementsAre(std::pair{0ull, 0}, std::pair{3ull, 1}, std::pair{6ull, 2}, std::pair{9ull, 3},
                                     std::pair{12ull, 4}, std::pair{15ull, 5}, std::pair{78ull, 0}, std::pair{81ull, 1},
                                     std::pair{84ull, 2}));
}

// A bubble is filled in right after it is made; its line must not show whole
// for a frame before the typewriter starts on it.
TEST_F(TypeEffectTest, TypingOnStartHidesTheLineUntilItsFirstFrameThenTypesIt) {
    engine().resources().addFile("Prefabs/Line.json", R"({"name": "Line", "components": [{"type": "UIRect"},
        {"type": "TextMeshLabel", "fields": {"font": "Fonts/DejaVuSans"}}, {"type": "TypeEffect", "fields": {"typeOnStart": true}}]})");
    SceneObject* line = Resources::store().instantiate("Prefabs/Line", label->object().parent());
    auto* text = line->getComponent<TextMeshLabel>();
    text->setText("Hi!");
    EXPECT_EQ(text->maxVisibleCharacters(), 0);
    step();
    EXPECT_EQ(text->text(), "H");
    EXPECT_EQ(text->maxVisibleCharacters(), TextMeshLabel::kAllCharacters);
    step(4);
    EXPECT_EQ(text->text(), "Hi!");
}

TEST_F(TypeEffectTest, AnObjectWithoutALabelIsReported) {
    SceneObject& bare = engine().createObject("Bare");
    auto* e = bare.addComponent<TypeEffect>();
    step();
    e->StartShowingText();
    EXPECT_EQ(log().countContaining("has no text-mesh label"), 1);
}

TEST_F(TypeEffectTest, AChangeOfLanguageRetypesFromAsFarThroughTheLineAndTheLineStaysBound) {
    label->setLine({"level1.ask_ana", "Ask Ana", {}});  // "Preguntar a Ana" in Spanish
    effect->StartShowingText();
    while (label->text().size() < 4) step();
    ASSERT_EQ(label->text(), "Ask ");
    engine().system<Localization>().setLanguage("es");
    // Four of seven characters typed: eight of the fifteen of the new line.
    EXPECT_EQ(label->text(), "Pregunta");
    EXPECT_EQ(effect->charA, u"Preguntar a Ana");
    step(4);
    EXPECT_EQ(label->text(), "Preguntar ");
    while (engine().routines().activeCount() > 0) step();
    EXPECT_EQ(label->text(), "Preguntar a Ana");
    engine().system<Localization>().setLanguage("en");
    EXPECT_EQ(label->text(), "Ask Ana");
}

}  // namespace
