#pragma once
// The gameplay scene's access point to the level services. One frame after
// the scene starts it has the level manager load the current level.

#include "engine/core/routine.h"
#include "engine/render/camera.h"
#include "game/shared/GenericSingletonClass.h"

class DataHandler;
class LoadPanel;
class LoadLevelPrefab;
class LevelManager;
class MiniGameHandler;

// A component without fields or behaviour.
class DataHandler : public engine::Component {};

class GameManager : public Generic::GenericSingletonClass<GameManager> {
  public:
    engine::Handle<DataHandler> data;
    engine::Handle<LoadPanel> panelLoader;
    engine::Handle<LoadLevelPrefab> levelPrefabLoader;
    engine::Handle<LevelManager> levelManager;
    engine::Handle<engine::Camera> uiCamera;  // draws every level's canvas
    engine::Handle<MiniGameHandler> miniGameHandler;

    void start() override;
    void LoadLevel();

  private:
    engine::Routine loadAfterAFrame();
};
