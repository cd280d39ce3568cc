#include <gmock/gmock.h>

#include "apps/portlumen/explorer/bubble_face_check.h"
#include "engine/content/resources.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/shared/LevelData.h"
#include "game/ui/panels/LoadPanel.h"
#include "tests/game/support/game_test.h"

using namespace engine;

namespace {

// A speaker of our own in the level that is playing, and bubbles opened for it.
class BubbleFaceCheckTest : public testsupport::GamePlayTest {
  protected:
    BubbleFaceCheckTest() {
        step(3);  // the first level is in
        auto* loader = engine().findObjectOfType<LoadLevelPrefab>();
        SceneObject* level = loader ? loader->currentLevel.get() : nullptr;
        if (!level) {
            ADD_FAILURE() << "no level was loaded";
            return;
        }
        speaker = &engine().createObject("Tess", level);
        auto* sprite = speaker->addComponent<SpriteRenderer>();
        sprite->setSprite(Resources::load<Sprite>("Sprites/Characters/mira"));
        spriteHeight = sprite->size().y;
        check = std::make_unique<BubbleFaceCheck>(engine());
    }
    // Puts the speaker's face (the top of the sprite) at that point of the screen.
    void faceAt(Vec2 screen) {
        Camera* camera = Camera::main();
        Vec3 world = camera->screenToWorldPoint({screen.x, screen.y, camera->worldToScreenPoint(Vec3{}).z});
        speaker->transform().setPosition({world.x, world.y - spriteHeight * 0.85f, speaker->transform().position().z});
    }
    // A bubble in the middle of the screen, and a frame for it to be seen.
    void say(const std::string& text) {
        DialogueData line;
        line.dialogueType = EnumClass::DialogueType::left_speechBubble;
        line.speakerName = "Tess";
        line.speakerDialogue = text;
        GameManager::Instance()->panelLoader->LoadDialoguePanel(line);
        step();
        check->afterFrame();
    }
    SceneObject* speaker = nullptr;
    float spriteHeight = 0;
    std::unique_ptr<BubbleFaceCheck> check;
};

TEST_F(BubbleFaceCheckTest, ABubbleOverItsSpeakersFaceIsToldOnceAndOneBesideItIsNot) {
    ASSERT_NE(speaker, nullptr);
    Vec2 middle{540, 960};
    faceAt(middle);
    say("Over my face");
    say("Over my face");
    faceAt({middle.x, 80});  // under the bubble, near the bottom
    say("Beside my face");
    EXPECT_THAT(check->problems(),
                testing::ElementsAre(testing::HasSubstr("the bubble of Tess \"Over my face\" covers Tess's face")));
}

TEST_F(BubbleFaceCheckTest, ASpeakerWhoWalksUnderTheBubbleWhileItIsUpIsTold) {
    ASSERT_NE(speaker, nullptr);
    faceAt({540, 80});
    say("Watch me walk");
    EXPECT_THAT(check->problems(), testing::IsEmpty());
    faceAt({540, 960});  // the cut-scene brings the speaker under the bubble
    step();
    check->afterFrame();
    EXPECT_THAT(check->problems(), testing::ElementsAre(testing::HasSubstr("\"Watch me walk\" covers Tess's face")));
}

}  // namespace
