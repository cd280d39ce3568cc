/*
 * Shows the number of the finished level and, on a press of Next, plays the click effect before
 * loading the next level, closing the panel and playing the button sound.
 */
#include "game/ui/panels/LevelCompletePanel.h"

#include "engine/content/reflection.h"
#include "engine/core/log.h"
#include "engine/storage/preferences.h"
#include "engine/text/localization.h"
#include "game/audio/AudioManager.h"
#include "game/shared/ILevelManager.h"
#include "game/toolkit/Constants.h"
#include "game/ui/effects/EffectsUtil.h"
#include "game/ui/panels/LoadPanel.h"

using namespace engine;

ENGINE_REFLECT_COMPONENT(LevelCompletePanel) {
    type.field("next_btn", &LevelCompletePanel::next_btn);
    type.field("leveltext", &LevelCompletePanel::leveltext);
    type.method("OnNextButtonClicked", &LevelCompletePanel::OnNextButtonClicked);
}

void LevelCompletePanel::AssignProperties() {
    // Makes a repeated set-up harmless: without it one press would run the handler once per
    // set-up.
    next_btn->onClick.removeAll();
    Handle<LevelCompletePanel> self(this);
    next_btn->onClick.add([self] {
        if (self) self->OnNextButtonClicked();
    });
    // The stored level counts from zero: a stored 4 shows as 5, and with nothing stored the panel
    // shows 1.
    int number = Prefs::getInt(Generic::Constants::PlayerPrebs_currentLevel, 0) + 1;
    leveltext->setLine({"complete.level", "Level {0}", {std::to_string(number)}});
}

void LevelCompletePanel::OnNextButtonClicked() {
    Handle<LevelCompletePanel> self(this);
    EffectsUtil::ButtonClickEffect(
        next_btn->object(),
        [self] {
            // If the panel is gone before the effect ends, nothing below runs, the loading of the
            // next level included.
            if (!self) return;
            if (ILevelManager* levels = self->engine().findObjectOfType<ILevelManager>())
                levels->LoadNextLevel();
            else
                Log::error(
                    "LevelCompletePanel: the scene has no LevelManager, so Next loads no level; "
                    "add one to the scene.");
            // The panel closes even when no level manager was found, so the player is not left
            // behind it.
            LoadPanel::Instance()->ClosePrefab(self->object());
            AudioManager::Instance()->OnButton_Play();
        },
        0.2f);
}
