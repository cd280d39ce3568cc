/*
 * Turns a level index kept in the preferences into a running level. LoadCurrentLevel reads the
 * index, gets the template from its LevelTemplate, has LoadLevelPrefab swap the level object, and
 * then starts the ILevel script found on the new root. The preference is the one record of
 * progress: LoadNextLevel and TestScript write it, and the level numbers in events are derived
 * from it. Templates are prepared ahead by path, for the first level through the preparer
 * registered here and for later ones at the end of each load.
 */
#include "game/core/LevelManager.h"

#include "engine/content/reflection.h"
#include "engine/content/resources.h"
#include "engine/content/scene_loader.h"
#include "engine/content/scene_preparation.h"
#include "engine/content/template_preparation.h"
#include "engine/core/log.h"
#include "engine/storage/preferences.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/services/GameAnalyticsController.h"
#include "game/shared/ILevel.h"
#include "game/shared/StoryEvents.h"
#include "game/toolkit/Constants.h"
#include "game/toolkit/DeveloperButtons.h"
#include "game/ui/panels/LoadPanel.h"

using namespace engine;
using Generic::Constants;

ENGINE_REFLECT_RECORD(LevelDataClass) {
    type.field("levels", &LevelDataClass::levels);
}

// Tries the sources from cheapest to dearest: the copy already held, a preparation the scene
// loader has for this path, a preparation made on the spot, and last a plain load. The members it
// fills are mutable because the level list is read through a const reference.
const Asset<Template>& LevelTemplate::get() const {
    if (loaded_ || path_.empty()) return loaded_;
    Engine& engine = Engine::current();
    auto prepared = engine.scenes().takePreparedTemplate(path_);
    // Not made ready ahead: the same work now, so that the level still
    // comes with all it can open.
    if (!prepared) prepared = std::make_shared<TemplatePreparation>(engine, path_);
    if (auto made = prepared->finish()) {
        loaded_ = Asset<Template>(std::move(made), path_);
        // Keeps the assets the preparation loaded for as long as the template is held; release()
        // drops both together.
        held_ = prepared->takeLoaded();
    }
    if (!loaded_) loaded_ = Asset<Template>(Resources::loadTemplate(path_), path_);  // says why
    return loaded_;
}

// Does nothing for a template handed over already loaded. One named by path keeps its path, so a
// later get() loads it again.
void LevelTemplate::release() const {
    if (!byPath_) return;
    loaded_ = {};
    held_.clear();
}

namespace {
// The level the gameplay scene starts with is made ready as part of the
// scene's load, so that its first frame does not build it.
void prepareStoredLevel(const Json& fields, Engine& engine, ScenePreparation& load) {
    auto data = fields.find("levelData");
    if (data == fields.end() || !data->is_object()) return;
    auto levels = data->find("levels");
    if (levels == data->end() || !levels->is_array() || levels->empty()) return;
    int index = engine.preferences().getInt(Constants::PlayerPrebs_currentLevel, 0);
    // With 5 levels and a stored 7, level 0 is prepared, the same one LoadCurrentLevel will pick.
    // The preference is left alone here; LoadCurrentLevel corrects it.
    if (index < 0 || static_cast<std::size_t>(index) >= levels->size()) index = 0;  // as LoadCurrentLevel does
    const Json& path = (*levels)[static_cast<std::size_t>(index)];
    // A bad entry is reported where the scene is read.
    if (path.is_string() && isSafeResourcePath(path.get_ref<const std::string&>()))
        engine.scenes().prepareTemplateWith(load, path.get<std::string>());
}

// Any of the listed levels may be the stored one.
std::vector<PreparedTemplate> listedLevels(const Json& fields) {
    std::vector<PreparedTemplate> out;
    auto data = fields.find("levelData");
    if (data == fields.end() || !data->is_object()) return out;
    auto levels = data->find("levels");
    if (levels == data->end() || !levels->is_array()) return out;
    for (std::size_t i = 0; i < levels->size(); ++i)
        if ((*levels)[i].is_string())
            out.push_back({"/levelData/levels/" + std::to_string(i), (*levels)[i].get<std::string>()});
    return out;
}

// The initializer does the registration during static initialization; the value itself is not
// used.
[[maybe_unused]] const bool kLevelPreparer = addComponentPreparer("LevelManager", prepareStoredLevel, listedLevels);
}  // namespace

void engine::FieldTraits<LevelTemplate>::read(const Json& v, LevelTemplate& out, ReadContext& ctx) {
    if (!v.is_string()) ctx.path.expected("the resource path of a level template, such as \"Levels/Level_1\"", v);
    std::string path = v.get<std::string>();
    // Only that it is there: the template itself is checked where it is
    // loaded (the content checker reads every file under Levels/).
    Engine& e = ctx.engine ? *ctx.engine : Engine::current();
    // The path check comes first, so a path that fails it is never passed to readFile.
    if (!isSafeResourcePath(path) || !e.resources().readFile(path + ".json"))
        ctx.path.fail("there is no level template '" + path + "' (looked for " +
                      e.resources().displayName(path + ".json") + ")");
    out = LevelTemplate(std::move(path));
}

Json engine::FieldTraits<LevelTemplate>::write(const LevelTemplate& t, WriteContext&) {
    return t.path();
}

ENGINE_REFLECT_COMPONENT(LevelManager) {
    type.field("levelData", &LevelManager::levelData);
    type.method("LoadCurrentLevel", &LevelManager::LoadCurrentLevel);
    type.method("LevelComplete", &LevelManager::LevelComplete);
    type.method("LoadNextLevel", &LevelManager::LoadNextLevel);
}

ENGINE_REFLECT_COMPONENT(LoadLevelPrefab) {
    type.field("levelObject_parent", &LoadLevelPrefab::levelObject_parent);
}

ENGINE_REFLECT_COMPONENT(TestScript) {
    type.field("levelIndex", &TestScript::levelIndex);
    type.method("SaveLevelIndexToPlayerprefs", &TestScript::SaveLevelIndexToPlayerprefs);
}

// Developer buttons.
BUTTON_INSPECTOR(TestScript, SaveLevelIndexToPlayerprefs);

// A dynamic_cast of a null pointer gives null, so this is also null when no level script was
// found.
ILevel* LevelManager::currentLevel() const {
    return dynamic_cast<ILevel*>(currentLevel_.get());
}

int LevelManager::CurrentLevelIndex() const {
    return Prefs::getInt(Constants::PlayerPrebs_currentLevel, 0);
}

void LevelManager::CurrentLevelIndex(int value) {
    Prefs::setInt(Constants::PlayerPrebs_currentLevel, value);
}

int LevelManager::GetLevelNumber() const {
    return CurrentLevelIndex() + 1;
}

// Reads the index afresh on every call, so whoever wants another level stores its index first and
// then calls this.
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
        // Stored as well as used, because GetLevelNumber reads the preference again below. With 3
        // levels and a stored 3, level 1 is loaded and reported as level 1, not 4.
        CurrentLevelIndex(0);
    }
    const Asset<Template>& level = levels[static_cast<std::size_t>(index)].get();
    // Leaving here, before the swap, keeps the previous level object and its script in place.
    if (!level) {
        Log::error("Level " + std::to_string(index + 1) + " has no template in the level list.");
        return;
    }
    SceneObject* o = GameManager::Instance()->levelPrefabLoader->loadLevelPrefab(*level);
    // Cleared before the search, so a new level without a script does not leave the previous
    // level's script as the current one.
    currentLevel_ = nullptr;
    if (o) {
        for (const auto& c : o->components())
            if (dynamic_cast<ILevel*>(c.get())) {
                currentLevel_ = c.get();
                break;
            }
    }
    // Only this level's template and drawings stay: the others go once the
    // level it replaced is gone, and the next one is made ready while this
    // one plays.
    for (std::size_t i = 0; i < levels.size(); ++i)
        if (i != static_cast<std::size_t>(index)) levels[i].release();
    engine().scenes().releaseUnusedAssets();
    // The remainder wraps the last level to the first: with 3 levels, index 2 gives (2 + 1) % 3 =
    // 0. With a single level, next equals index and nothing is prepared.
    if (const std::size_t next = (static_cast<std::size_t>(index) + 1) % levels.size();
        next != static_cast<std::size_t>(index) && levels[next].byPath())
        engine().scenes().prepareTemplate(levels[next].path());
    // Reported before InitLevel, so that events the level sends while initializing come after its
    // start.
    if (o) StoryEvents::LevelStart(index + 1, *o);
    if (ILevel* script = currentLevel()) {
        script->InitLevel();
    } else if (o) {
        Log::error(level->file() +
                   ": the level object has no level script on its root, so it stays idle; "
                   "add the level's script component to the template's root.");
    }
    GameAnalyticsController::LevelBasedProgressionRelated::LogLevelStartEvent(GetLevelNumber());
}

// Leaves the stored index as it is, so every report here names the level just finished. Moving on
// is left to LoadNextLevel.
void LevelManager::LevelComplete() {
    StoryEvents::LevelComplete(GetLevelNumber());
    GameManager::Instance()->panelLoader->LoadPanelByName(Constants::Panel_LevelComplete,
                                                          LoadPanel::panelParentType::top);
    GameAnalyticsController::LevelBasedProgressionRelated::LogLevelEndEvent(GetLevelNumber());
    AudioManager::Instance()->PlaySFX(EAudio::SFX_LevelComplete, HapticKind::Success);
}

void LevelManager::LoadNextLevel() {
    const int index = CurrentLevelIndex();
    const auto count = levelData.levels.size();
    int next = 0;
    if (index >= 0 && static_cast<std::size_t>(index) < count) {
        // With 5 levels, index 1 goes to 2 and index 4 goes back to 0.
        next = static_cast<std::size_t>(index) + 1 < count ? index + 1 : 0;
    } else if (count > 0) {
        Log::warning("The stored level index " + std::to_string(index) + " is outside the " + std::to_string(count) +
                     " levels; going on with the first level.");
    }
    // Must be stored before the call below, which takes its index from the preferences. For an
    // empty list this stores 0, and LoadCurrentLevel logs the error.
    CurrentLevelIndex(next);
    LoadCurrentLevel();
}

// The old object lives until the end of the frame, so both exist for a moment under the parent.
// The handle moves to the new object at once, so the next call destroys the right one.
SceneObject* LoadLevelPrefab::loadLevelPrefab(const Template& level) {
    if (currentLevel) engine().destroy(*currentLevel);
    SceneObject* made = engine().resources().instantiate(level, levelObject_parent.get());
    currentLevel = made;
    return made;
}

// Stores the index without loading or checking it: 2 selects level 3 at the next load, and a value
// outside the list is reset by LoadCurrentLevel.
void TestScript::SaveLevelIndexToPlayerprefs() {
    Prefs::setInt(Constants::PlayerPrebs_currentLevel, levelIndex);
}
