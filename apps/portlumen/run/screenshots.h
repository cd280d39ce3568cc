#pragma once
// --screenshot: the screen saved as PNG after a frame, or once an amount of
// game time has passed, each once; the platform reads its screen.

#include <string>
#include <vector>

#include "apps/portlumen/cli/options.h"

namespace engine {
class Engine;
class Platform;
}  // namespace engine

class Screenshots {
  public:
    explicit Screenshots(std::vector<Screenshot> shots);

    // Saves the shots that are due after this frame; false when one failed.
    bool afterFrame(engine::Engine& engine, engine::Platform& platform);
    // The files of the shots not taken.
    std::vector<std::string> missed() const;

  private:
    std::vector<Screenshot> shots_;
    std::vector<bool> taken_;
};
