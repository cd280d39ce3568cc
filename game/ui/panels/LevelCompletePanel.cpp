#include "ui/panels/LevelCompletePanel.h"

#include "audio/AudioManager.h"
#include "core/GameManager.h"
#include "core/LevelManager.h"
#include "engine/content/reflection.h"
#include "engine/storage/preferences.h"
#include "engine/text/localization.h"
#include "toolkit/Constants.h"
#include "ui/effects/EffectsUtil.h"
#include "ui/panels/LoadPanel.h"

using namespace engine;

ENGINE_REFLECT_COMPONENT(LevelCompletePanel) {
    type.field("next_btn", &LevelCompletePanel::next_btn);
    type.field("leveltext", &LevelCompletePanel::leveltext);
    type.method("OnNextButtonClicked", &LevelCompletePanel::OnNextButtonClicked);
}

void LevelCompletePanel::AssignProperties() {
    next_btn->onClick.removeAll();
    Handle<LevelCompletePanel> self(this);
    next_btn->onClick.add([self] {
        if (self) self->OnNextButtonClicked();
    });
    int number = Prefs::getInt(Generic::Constants::PlayerPrebs_currentLevel, 0) + 1;
    leveltext->setLine({"complete.level", "Level {0}", {std::to_string(number)}});
}

void LevelCompletePanel::OnNextButtonClicked() {
    Handle<LevelCompletePanel> self(this);
    EffectsUtil::ButtonClickEffect(next_btn->object(), [self] {
        if (!self) return;
        GameManager* gm = GameManager::Instance();
        gm->levelManager->LoadNextLevel();
        gm->panelLoader->ClosePrefab(self->object());
        AudioManager::Instance()->OnButton_Play();
    }, 0.2f);
}
