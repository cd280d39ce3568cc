#pragma once
// What the game needs of its content beyond each file loading on its own,
// checked across the files that loaded:
//   - a choice point has no more options than the choice panel has buttons,
//     and the panel has a background image for each button;
//   - every mini-game type that a level uses has a template in the mini-game
//     handler's folder;
//   - a timeline that a template plays on its timeline player animates only
//     objects below the player, and each of its markers names a signal that
//     the player's SignalReceiver binds;
//   - every bubble's text and speaker name, and every option's text, fit
//     their labels at the reference resolution on each supported screen shape
//     and at each of the player's text sizes (the labels' TextSizeFit growth),
//     in every shipped language; in the pseudo-language at the usual size.
// Each problem names the file and the place of the field that causes it.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tools/content_check/content_checker.h"

namespace engine {
class Engine;
class Template;
}  // namespace engine

struct LoadedTemplate {
    std::string path;  // resource path: "Levels/Level_1"
    std::shared_ptr<const engine::Template> tpl;
};

// Screen sizes (pixels, portrait) the game is laid out for, the reference
// 1080 x 1920 first.
struct ScreenShape {
    const char* name;
    int width, height;
};
const std::vector<ScreenShape>& supportedScreenShapes();

void checkStory(engine::Engine& engine, const std::vector<LoadedTemplate>& templates, ContentReport& report);

// What a level template offers, in file order: the text of every option of
// its choice points, and the mini-game types it names (options and its
// scripted step). For tools that play the levels (the explorer).
struct TemplateStory {
    std::vector<std::string> options;
    std::vector<std::string> miniGames;
};
TemplateStory storyOf(const engine::Template& tpl);
