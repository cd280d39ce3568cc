#pragma once
// The content checker: loads every file under a content folder the way the
// game would, by the kind its folder gives it, and reports each problem as a
// line naming the file and the place in it.
//
//   build.json          build settings; every scene it lists must load
//   Scenes/             scenes                 Prefabs/, Levels/, Panel/   templates
//   Sprites/            sprites (.json, .png)  Images/                     images (.png)
//   Timelines/          timelines              Data/                       data assets
//   Sounds/             audio clips            Fonts/                      fonts
// README.md files and licence texts are left alone; any other file is
// reported as being of no known kind.

#include <string>
#include <vector>

namespace engine {
class Engine;
}

struct ContentReport {
    int filesChecked = 0;
    std::vector<std::string> problems;
    bool ok() const { return problems.empty(); }
};

// Checks the content folder of `engine`. The engine's log also receives the
// loaders' own lines.
ContentReport checkContent(engine::Engine& engine);
