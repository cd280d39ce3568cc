#pragma once
// Owns the ordered level templates and the stored current-level index: loads
// the current level and starts its script, reports level start and end,
// shows the level-complete panel, and advances with wrap-around.

#include <memory>
#include <string>
#include <vector>

#include "engine/content/asset.h"
#include "engine/content/template.h"
#include "engine/core/component.h"
#include "game/shared/ILevelManager.h"

// A level template of the level list, named in the scene by its resource path
// ("Levels/Level_1") and loaded when its level is loaded: building every
// level's drawings with the gameplay scene would make the scene slow to load
// and large for levels the player may not reach this time. The level the
// scene starts with is made ready while the scene loads, each next one while
// the level before it plays (SceneLoader::prepareTemplate).
class LevelTemplate {
  public:
    LevelTemplate() = default;
    explicit LevelTemplate(std::string path) : path_(std::move(path)) {}
    // An already loaded template, kept for good.
    LevelTemplate(engine::Asset<engine::Template> loaded)
        : path_(loaded.path()), loaded_(std::move(loaded)), byPath_(false) {}

    const std::string& path() const { return path_; }
    // Loads the template (what was prepared of it, if anything, else all of
    // it now) and keeps what its preparation loaded: the mini-games its level
    // can open come with it. Empty, with the reason in the log, when it
    // cannot be loaded.
    const engine::Asset<engine::Template>& get() const;
    // Lets go of a template loaded by path and of what came with it, once
    // its level is gone.
    void release() const;
    // Loaded by path, so that it can be made ready ahead.
    bool byPath() const { return byPath_ && !path_.empty(); }

  private:
    std::string path_;
    mutable engine::Asset<engine::Template> loaded_;
    mutable std::vector<std::shared_ptr<const void>> held_;  // what its preparation loaded
    bool byPath_ = true;
};

template <>
struct engine::FieldTraits<LevelTemplate> {
    // A resource path; reading checks that the template's file is there.
    static void read(const Json& v, LevelTemplate& out, ReadContext& ctx);
    static Json write(const LevelTemplate& t, WriteContext& ctx);
};

class LevelDataClass {
  public:
    std::vector<LevelTemplate> levels;  // position 0 is level 1
};

class LevelManager : public engine::Component, public ILevelManager {
  public:
    LevelDataClass levelData;

    // The level script of the level object loaded last, or null.
    ILevel* currentLevel() const override;

    // The stored zero-based index (0 when absent); the setter stores it.
    int CurrentLevelIndex() const;
    void CurrentLevelIndex(int value);
    // The stored index plus one.
    int GetLevelNumber() const override;

    void LoadCurrentLevel();
    void LevelComplete();
    void LoadNextLevel() override;

  private:
    engine::Handle<engine::Component> currentLevel_;
};

// Keeps exactly one level object alive under its parent.
class LoadLevelPrefab : public engine::Component {
  public:
    engine::Handle<engine::SceneObject> levelObject_parent;
    engine::Handle<engine::SceneObject> currentLevel;  // the level object made last

    // Destroys the previous level object (at the end of the frame) and makes the new one.
    engine::SceneObject* loadLevelPrefab(const engine::Template& level);
};

// Stores a level index for the next load; meant for a control in the scene.
class TestScript : public engine::Component {
  public:
    int levelIndex = 0;
    void SaveLevelIndexToPlayerprefs();
};
