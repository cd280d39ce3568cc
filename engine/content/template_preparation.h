#pragma once
// A template made ready before it is placed: everything it shows loaded into
// the resource cache (drawings painted, sounds decoded, glyphs made) and then
// the template itself read and checked, in steps spread over frames, so that
// placing it later costs no long frame (the next level while one plays).
// SceneLoader::prepareTemplate runs one in the time frames have left; a
// component preparer can make one part of a scene load. The preparation
// holds what it loaded until it is dropped: no release of unused assets
// takes it away in between.

#include <memory>
#include <string>
#include <vector>

#include "engine/content/scene_preparation.h"

namespace engine {

class Engine;
class Template;

class TemplatePreparation {
  public:
    TemplatePreparation(Engine& engine, std::string path);
    TemplatePreparation(const TemplatePreparation&) = delete;
    TemplatePreparation& operator=(const TemplatePreparation&) = delete;

    const std::string& path() const { return path_; }
    // Runs the next step, or the next slice of it; false when none is left.
    bool runNext() { return steps_.runNext(); }
    bool nextIsSlice() const { return steps_.nextIsSlice(); }
    bool isDone() const { return steps_.finished(); }
    // One of its steps is running: it is making ready what asks now.
    bool isRunning() const { return steps_.running(); }
    float progress() const { return steps_.progress(); }

    // The template, once whatever is left has run now; null when it cannot
    // be loaded (nothing is logged: load it the usual way to say why).
    std::shared_ptr<const Template> finish();
    // Everything the preparation loaded (the templates it names among it),
    // handed over to a caller that keeps it while the template's objects may
    // still need it: what a placed copy does not hold itself, such as a
    // template it only places later, would otherwise go with the next
    // release of unused assets.
    std::vector<std::shared_ptr<const void>> takeLoaded() { return std::move(made_->assets); }

  private:
    std::string path_;
    ScenePreparation steps_;
    // Shared with the steps, which run copies of themselves.
    struct Made {
        std::vector<std::shared_ptr<const void>> assets;
        std::shared_ptr<const Template> result;
    };
    std::shared_ptr<Made> made_ = std::make_shared<Made>();
};

}  // namespace engine
