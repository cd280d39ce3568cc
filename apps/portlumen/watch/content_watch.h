#pragma once
// --watch: a saved change to a file under the content folder reloads the
// current level from its start (the scene is loaded again; the window and
// the stored settings and progress stay), once the new content passes the
// content checker. Content that does not pass is refused: its problems are
// shown on screen over the game, which goes on with what it had loaded.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/handle.h"

class ContentWatch {
  public:
    explicit ContentWatch(engine::Engine& engine);
    // Between frames: looks at the files a few times a second.
    void poll();
    // Looks now: reloads or refuses when something changed since the last
    // look. Returns whether it did either.
    bool checkNow();

  private:
    using Stamps = std::map<std::string, std::pair<std::uintmax_t, std::filesystem::file_time_type>>;
    Stamps stamps() const;
    void reload();
    void showProblems(const std::vector<std::string>& problems);

    engine::Engine& engine_;
    Stamps seen_;
    std::chrono::steady_clock::time_point nextLook_;
    engine::Handle<engine::SceneObject> overlay_;
};
