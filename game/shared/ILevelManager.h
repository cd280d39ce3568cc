#pragma once
// What the panels and the mini-games ask of the level manager
// (game/core/LevelManager.h). The core sits above them, so they find it in
// the scene through this contract rather than through the game manager.

class ILevel;

class ILevelManager {
  public:
    virtual ~ILevelManager() = default;
    // The level script of the level object loaded last, or null.
    virtual ILevel* currentLevel() const = 0;
    // The stored index plus one.
    virtual int GetLevelNumber() const = 0;
    // Stores the next index (0 after the last level) and loads that level.
    virtual void LoadNextLevel() = 0;
};
