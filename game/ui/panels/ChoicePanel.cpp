/*
 * Dresses the choice buttons with shuffled pictures, attaches the options to them and reports what
 * was shown and picked. AssignProperties has to run before AssignPropertiesToButton, because it
 * clears every listener on the buttons. After that a button carries two listeners, one for the
 * press effect and closing, the other for reporting the choice.
 */
#include "game/ui/panels/ChoicePanel.h"

#include "engine/content/reflection.h"
#include "engine/core/log.h"
#include "engine/ui/text_mesh_label.h"
#include "game/audio/AudioManager.h"
#include "game/shared/LevelData.h"
#include "game/shared/StoryEvents.h"
#include "game/toolkit/CustomUtlity.h"
#include "game/ui/effects/EffectsUtil.h"
#include "game/ui/panels/LoadPanel.h"

using namespace engine;

ENGINE_REFLECT_COMPONENT(ChoicePanel) {
    type.field("btn_images", &ChoicePanel::btn_images);
    type.field("choice_btns", &ChoicePanel::choice_btns);
    type.method("AssignProperties", &ChoicePanel::AssignProperties);
}

void ChoicePanel::Init() {
    AssignProperties();
}

void ChoicePanel::AssignProperties() {
    Generic::CustomUtlity::Shuffle(btn_images);
    for (std::size_t i = 0; i < choice_btns.size(); ++i) {
        Button* btn = choice_btns[i].get();
        if (!btn) continue;
        btn->onClick.removeAll();
        Handle<ChoicePanel> self(this);
        Handle<SceneObject> btnObject(btn->object());
        btn->onClick.add([self, btnObject] {
            if (self && btnObject) self->ButtonAnimation(*btnObject);
        });
        // The button shows the background drawn for it: the image's picture
        // and colour on the button's own image.
        Image* own = btn->getComponent<Image>();
        // Button i takes entry i of the shuffled list, so no entry serves two buttons; a button
        // beyond the end of the list keeps its own picture.
        Image* drawn = i < btn_images.size() ? btn_images[i].get() : nullptr;
        if (own && drawn && own != drawn) {
            own->setSprite(drawn->sprite());
            own->setColor(drawn->color());
        }
    }
}

// _index is the button's position and must lie within choice_btns, or at() throws; _data.index is
// the number reported on a press, and the two may differ.
void ChoicePanel::AssignPropertiesToButton(int _index, const Choices& _data, std::function<void(int)> _event) {
    Button* btn = choice_btns.at(static_cast<std::size_t>(_index)).get();
    if (SceneObject* label = btn->object().child(0))
        if (auto* text = label->getComponent<TextMeshLabel>())
            text->setLine({_data.choiceText_line, _data.choiceText, {}});
    int index = _data.index;
    // Buttons may be filled in any order: filling position 2 first makes three entries, the first
    // two empty until assigned.
    if (optionTexts_.size() <= static_cast<std::size_t>(_index))
        optionTexts_.resize(static_cast<std::size_t>(_index) + 1);
    optionTexts_[static_cast<std::size_t>(_index)] = _data.choiceText;
    // Makes the next update report the options, including after a later reassignment.
    shownReported_ = false;
    // The index and text are copied because the press comes long after _data may be gone.
    btn->onClick.add([index, text = _data.choiceText, event = std::move(_event)] {
        Log::info(std::to_string(index));
        StoryEvents::ChoicePicked(index, text);
        if (event) event(index);
    });
}

void ChoicePanel::update() {
    // The options are assigned one by one right after the panel opens; by its
    // first frame they are all there.
    if (shownReported_ || optionTexts_.empty()) return;
    shownReported_ = true;
    StoryEvents::ChoiceShown(optionTexts_);
}

void ChoicePanel::ButtonAnimation(SceneObject& btn) {
    Handle<ChoicePanel> self(this);
    EffectsUtil::ButtonClickEffect(
        btn,
        [self] {
            if (!self) return;
            // Runs at the end of the effect, so the choice has already been reported by the other
            // listener.
            LoadPanel::Instance()->ClosePrefab(self->object());
            AudioManager::Instance()->OnButton_Play();
        },
        0.2f);
}
