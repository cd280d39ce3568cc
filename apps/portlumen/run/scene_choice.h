#pragma once
// Where a run starts: --scene names an entry of the build list (its path,
// "Scenes/GamePlay", or its name) or a developer scene outside it; --level
// needs to know how many levels the gameplay scene has.

#include <string>

namespace engine {
class Engine;
}

// The build list entry asked for (empty: the first), or -1 with the reason in `error`.
int sceneIndex(engine::Engine& engine, const std::string& wanted, std::string& error);
// A developer scene of content/Scenes/ that the build list leaves out (the
// engine's demo), by name or path; empty when there is none.
std::string developerScene(engine::Engine& engine, const std::string& wanted);
// The number of levels in the level manager of the gameplay scene, or 0
// when the scene does not say.
int levelCount(engine::Engine& engine);
