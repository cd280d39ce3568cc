#pragma once
// Owns the ordered level templates and the stored current-level index: loads
// the current level and starts its script, reports level start and end,
// shows the level-complete panel, and advances with wrap-around.

#include <vector>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/template.h"

class ILevel;

class LevelDataClass {
public:
    std::vector<engine::Asset<engine::Template>> levels;  // position 0 is level 1
};

class LevelManager : public engine::Component {
public:
    LevelDataClass levelData;

    // The level script of the level object loaded last, or null.
    ILevel* currentLevel() const;

    // The stored zero-based index (0 when absent); the setter stores it.
    int CurrentLevelIndex() const;
    void CurrentLevelIndex(int value);
    // The stored index plus one.
    int GetLevelNumber() const;

    void LoadCurrentLevel();
    void LevelComplete();
    void LoadNextLevel();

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
