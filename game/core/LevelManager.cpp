#include "core/LevelManager.h"

#include "audio/AudioManager.h"
#include "core/GameManager.h"
#include "core/StoryEvents.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/core/reflection.h"
#include "engine/core/resources.h"
#include "toolkit/DeveloperButtons.h"
#include "levels/ILevel.h"
#include "services/GameAnalyticsController.h"
#include "toolkit/Constants.h"
#include "ui/panels/LoadPanel.h"

using namespace engine;
using Generic::Constants;

ENGINE_REFLECT_RECORD(LevelDataClass) { type.field("levels", &LevelDataClass::levels); }

ENGINE_REFLECT_COMPONENT(LevelManager) {
    type.field("levelData", &LevelManager::levelData);
    type.method("LoadCurrentLevel", &LevelManager::LoadCurrentLevel);
    type.method("LevelComplete", &LevelManager::LevelComplete);
    type.method("LoadNextLevel", &LevelManager::LoadNextLevel);
}

ENGINE_REFLECT_COMPONENT(LoadLevelPrefab) { type.field("levelObject_parent", &LoadLevelPrefab::levelObject_parent); }

ENGINE_REFLECT_COMPONENT(TestScript) {
    type.field("levelIndex", &TestScript::levelIndex);
    type.method("SaveLevelIndexToPlayerprefs", &TestScript::SaveLevelIndexToPlayerprefs);
}

// Developer buttons.
BUTTON_INSPECTOR(TestScript, SaveLevelIndexToPlayerprefs);

ILevel* LevelManager::currentLevel() const { return dynamic_cast<ILevel*>(currentLevel_.get()); }

int LevelManager::CurrentLevelIndex() const { return Prefs::getInt(Constants::PlayerPrebs_currentLevel, 0); }

void LevelManager::CurrentLevelIndex(int value) { Prefs::setInt(Constants::PlayerPrebs_currentLevel, value); }

int LevelManager::GetLevelNumber() const { return CurrentLevelIndex() + 1; }

void LevelManager::LoadCurrentLevel() {
    const auto& levels = levelData.levels;
    if (levels.empty()) {
        Log::error("The level manager has no levels to load; list the level templates in its levelData.levels.");
        return;
    }
    int index = CurrentLevelIndex();
    if (index < 0 || static_cast<std::size_t>(index) >= levels.size()) {
        // After the list shrank, or a bad stored value: start again at the first.
        Log::warning("The stored level index " + std::to_string(index) + " is outside the " +
                     std::to_string(levels.size()) + " levels; loading the first level instead.");
        index = 0;
        CurrentLevelIndex(0);
    }
    const Asset<Template>& level = levels[static_cast<std::size_t>(index)];
    if (!level) {
        Log::error("Level " + std::to_string(index + 1) + " has no template in the level list.");
        return;
    }
    SceneObject* o = GameManager::Instance()->levelPrefabLoader->loadLevelPrefab(*level);
    currentLevel_ = nullptr;
    if (o) {
        for (const auto& c : o->components())
            if (dynamic_cast<ILevel*>(c.get())) {
                currentLevel_ = c.get();
                break;
            }
    }
    if (o) StoryEvents::LevelStart(index + 1, *o);
    if (ILevel* script = currentLevel()) {
        script->InitLevel();
    } else if (o) {
        Log::error(level->file() + ": the level object has no level script on its root, so it stays idle; "
                                   "add the level's script component to the template's root.");
    }
    GameAnalyticsController::LevelBasedProgressionRelated::LogLevelStartEvent(GetLevelNumber());
}

void LevelManager::LevelComplete() {
    StoryEvents::LevelComplete(GetLevelNumber());
    GameManager::Instance()->panelLoader->LoadPanelByName(Constants::Panel_LevelComplete, LoadPanel::panelParentType::top);
    GameAnalyticsController::LevelBasedProgressionRelated::LogLevelEndEvent(GetLevelNumber());
    AudioManager::Instance()->PlaySFX(EAudio::SFX_LevelComplete, HapticKind::Success);
}

void LevelManager::LoadNextLevel() {
    const int index = CurrentLevelIndex();
    const auto count = levelData.levels.size();
    int next = 0;
    if (index >= 0 && static_cast<std::size_t>(index) < count) {
        next = static_cast<std::size_t>(index) + 1 < count ? index + 1 : 0;
    } else if (count > 0) {
        Log::warning("The stored level index " + std::to_string(index) + " is outside the " + std::to_string(count) +
                     " levels; going on with the first level.");
    }
    CurrentLevelIndex(next);
    LoadCurrentLevel();
}

SceneObject* LoadLevelPrefab::loadLevelPrefab(const Template& level) {
    if (currentLevel) engine().destroy(*currentLevel);
    SceneObject* made = engine().resources().instantiate(level, levelObject_parent.get());
    currentLevel = made;
    return made;
}

void TestScript::SaveLevelIndexToPlayerprefs() { Prefs::setInt(Constants::PlayerPrebs_currentLevel, levelIndex); }
