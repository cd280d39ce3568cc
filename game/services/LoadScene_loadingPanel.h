#pragma once
// The loading screen: online, it loads "GamePlay" asynchronously and shows
// the progress as a fill and a percentage ("42 %"); offline, it shows the
// no-internet panel and waits for an authored action, such as a retry
// button calling LoadSceneByName("GamePlay").

#include <string>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

class LoadScene_loadingPanel : public engine::Component {
  public:
    engine::Handle<engine::Image> _fillImage;
    engine::Handle<engine::Text> _loding;
    engine::Handle<engine::SceneObject> noInternetCheckPanel;  // inactive at first

    // Loads the scene at the end of this frame.
    void LoadSceneByName(std::string SceneName);

    void start() override;

  private:
    engine::Routine LoadYourAsyncScene();
};
