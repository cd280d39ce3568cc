/*
 * Drives a Button with simulated touches and checks which listeners run, in what order, and which
 * tint its image shows. The fixture's constructor builds one image with a button on it, tap()
 * queues a touch and plays its frames, and listeners append words to calls, so order and count are
 * compared together. The last test builds its button from template text and reads the outcome from
 * the list that Door keeps.
 */
#include <gmock/gmock.h>

#include "engine/content/template.h"
#include "engine/ui/button.h"
#include "tests/engine/ui/ui_fixture.h"

using namespace engine;
using testing::ElementsAre;

namespace {

// A component whose method a template's button calls.
class Door : public Component {
  public:
    std::vector<int> opened;
    void Open(int how) { opened.push_back(how); }
};
// The template in the last test refers to the type and the method by these strings, so they have
// to match its JSON.
ENGINE_REFLECT_COMPONENT(Door) {
    type.method("Open", &Door::Open);
}

class ButtonTest : public uitest::UITest {
  protected:
    ButtonTest() {
        // Covers x 100..300 and y 100..200 in screen pixels, so the point (150, 150) used by tap()
        // lies inside.
        image = &element("button", {100, 100, 200, 100});
        button = image->object().addComponent<Button>();
    }
    void tap() {
        sim().tap({150, 150});
        play();
    }
    Image* image;
    Button* button;
    std::vector<std::string> calls;
};

TEST_F(ButtonTest, ClickRunsListenersInOrderAndRemovedOnesStop) {
    button->onClick.add([&] { calls.push_back("first"); });
    auto second = button->onClick.add([&] { calls.push_back("second"); });
    tap();
    EXPECT_THAT(calls, ElementsAre("first", "second"));
    EXPECT_TRUE(button->onClick.remove(second));
    // The id is already gone, so a second removal reports false instead of failing.
    EXPECT_FALSE(button->onClick.remove(second));
    tap();
    EXPECT_THAT(calls, ElementsAre("first", "second", "first"));
    button->onClick.removeAll();
    tap();
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(ButtonTest, ListenerThatRemovesItselfRunsOnce) {
    // The id exists only once add() has returned. The lambda captures self by reference, so it
    // reads the assigned id when the tap comes; a captured copy would still be 0.
    CallbackList::Id self = 0;
    self = button->onClick.add([&] {
        calls.push_back("once");
        // This removes an entry while the list is being run. The listener behind it must not be
        // skipped, so the first tap gives "once", "always" and the second only "always".
        button->onClick.remove(self);
    });
    button->onClick.add([&] { calls.push_back("always"); });
    tap();
    tap();
    EXPECT_THAT(calls, ElementsAre("once", "always", "always"));
}

TEST_F(ButtonTest, NotInteractableDoesNotClickAndShowsDisabledTint) {
    button->onClick.add([&] { calls.push_back("click"); });
    button->setInteractable(false);
    // The tint is read with no frame in between, so setInteractable() has to apply it at once.
    EXPECT_EQ(image->tint(), button->disabledColor());
    tap();
    EXPECT_TRUE(calls.empty());
    button->setInteractable(true);
    EXPECT_EQ(image->tint(), button->normalColor());
    tap();
    EXPECT_THAT(calls, ElementsAre("click"));
}

TEST_F(ButtonTest, PressedTintLastsWhileHeldAndLeavesTheColourAlone) {
    image->setColor({1, 0, 0, 1});
    sim().press({150, 150}).wait(1).release();
    // Runs only the start of the queued gesture, so the button is seen while held. The play()
    // further down runs the release.
    step();
    EXPECT_TRUE(button->pressed());
    EXPECT_EQ(image->tint(), button->pressedColor());
    EXPECT_EQ(image->color(), (Color{1, 0, 0, 1}));
    Color shown = image->drawColor();
    // The drawn colour is colour times tint: red is 1 * pressed red, and green is 0 whatever the
    // tint's green is.
    EXPECT_FLOAT_EQ(shown.r, button->pressedColor().r);
    EXPECT_FLOAT_EQ(shown.g, 0);
    play();
    EXPECT_FALSE(button->pressed());
    EXPECT_EQ(image->tint(), button->normalColor());
}

TEST_F(ButtonTest, DisabledButtonIsSkippedAndItsParentHandlesTheClick) {
    SceneObject& card = button->object();
    // A button on a child that is switched off: the click goes up to the card.
    Image& childImage = element("child", {100, 100, 50, 50}, &card);
    auto* child = childImage.object().addComponent<Button>();
    child->onClick.add([&] { calls.push_back("child"); });
    button->onClick.add([&] { calls.push_back("card"); });
    child->setEnabled(false);
    tap();
    EXPECT_THAT(calls, ElementsAre("card"));
}

TEST_F(ButtonTest, ListenerDestroyingTheButtonStillRunsTheOthersOnce) {
    button->onClick.add([&] {
        calls.push_back("close");
        // Destroys the object whose click is being handled. The listeners still to come must run
        // all the same, once each.
        engine().destroy(button->object());
    });
    button->onClick.add([&] { calls.push_back("after"); });
    tap();
    EXPECT_THAT(calls, ElementsAre("close", "after"));
    EXPECT_EQ(engine().find("button"), nullptr);
}

TEST_F(ButtonTest, ImageIsTheTargetGraphic) {
    // No setImage() call came before this, so the button has taken the image on its own object.
    EXPECT_EQ(button->image(), image);
    Image& other = element("other", {0, 0, 10, 10});
    button->setImage(&other);
    button->setInteractable(false);
    EXPECT_EQ(other.tint(), button->disabledColor());
    EXPECT_EQ(image->tint(), (Color{1, 1, 1, 1}));  // the old target is left untinted
}

TEST_F(ButtonTest, AuthoredListenerCallsAReflectedMethod) {
    // The listener finds its Door through the id "door". Knob has both anchors and its pivot at
    // the lower-left corner of a parent stretched over the canvas, so it covers 500..600 on both
    // axes and the tap at (550, 550) hits it. The authored argument 2 is what Open() receives.
    const char* text = R"({
        "name": "Screen",
        "components": [{"type": "UIRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}],
        "children": [{"name": "Door", "id": "door", "components": [{"type": "Door"}]},
                     {"name": "Knob", "components": [
                         {"type": "UIRect", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                                      "sizeDelta": [100, 100], "anchoredPosition": [500, 500]}},
                         {"type": "Image"},
                         {"type": "Button", "fields": {"onClick": [
                             {"target": "door", "component": "Door", "method": "Open", "argument": 2}]}}]}]
    })";
    auto roots = Template::parse("Test/Screen", text, engine())->instantiate(engine(), &canvas->object(), false);
    ASSERT_EQ(roots.size(), 1u);
    Door* door = roots[0]->findChild("Door")->getComponent<Door>();
    sim().tap({550, 550});
    play();
    EXPECT_THAT(door->opened, ElementsAre(2));
}

}  // namespace
