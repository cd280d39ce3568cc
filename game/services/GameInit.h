#pragma once
// The boot scene's driver: after about six frames and one second it loads
// the scene at build index 1 asynchronously, while its progress bar creeps
// forward (never past 0.4 before the load, never past 0.8 during it, never
// back).

#include <memory>

#include "engine/content/scene_loader.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/ui/image.h"

class GameInit : public engine::Component {
  public:
    // The running GameInit, set by its start-up routine; nothing reads it.
    static inline engine::Handle<GameInit> instance;

    std::shared_ptr<const engine::AsyncSceneLoad> asyncOperation;  // empty until the load starts
    engine::Handle<engine::Image> progressSlider;                  // optional

    void GameStart();
    void InitGame();
    void VersionText();
    void ClearAll();

    void start() override;
    void onGUI() override;

  private:
    engine::Routine StartUp();
};
