/*
 * Queues the loads a template needs, then the load of the template itself, as steps that can run
 * one by one or all at once through finish().
 */
#include "engine/content/template_preparation.h"

#include "engine/content/resources.h"
#include "engine/content/template.h"
#include "engine/core/engine.h"

namespace engine {

TemplatePreparation::TemplatePreparation(Engine& engine, std::string path) : path_(std::move(path)) {
    NeedsHooks hooks;
    auto made = made_;
    hooks.loaded = [made](const std::shared_ptr<const void>& asset) { made->assets.push_back(asset); };
    hooks.then = [this, &engine, made] {
        steps_.add(path_ + " (template)", [&engine, made, path = path_] {
            made->result =
                std::static_pointer_cast<const Template>(engine.resources().tryLoad(typeid(Template), path).asset);
        });
    };
    addNeedsSteps(engine, steps_, path_, std::move(hooks));
}

// On a preparation that is already done the loop ends at once, and the stored result, possibly
// null, is returned again.
std::shared_ptr<const Template> TemplatePreparation::finish() {
    while (steps_.runNext()) {
    }
    return made_->result;
}

}  // namespace engine
