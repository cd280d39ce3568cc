// The content library's part of every engine: the resource store, the scene
// loader, and the build settings (content/build.json: the application's
// identifier, version and name, and the build list of scenes), read when the
// engine is made.

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/reflection.h"
#include "engine/content/resources.h"
#include "engine/content/scene_loader.h"
#include "engine/core/detail/engine_parts.h"
#include "engine/core/engine.h"

#ifndef PL_DEFAULT_CONTENT_DIR
// The last resort for the content directory, used unless the build defines its own. Being
// relative, it depends on the directory the program runs in.
#define PL_DEFAULT_CONTENT_DIR "content"
#endif

namespace engine {

namespace {
// The problem with the build settings, or empty.
std::string readBuildSettings(Engine& engine, ApplicationInfo& app, std::vector<std::string>& scenes) {
    auto text = engine.resources().readFile("build.json");
    // A missing file is no problem: the application info keeps the values it came with and the
    // build list stays empty.
    if (!text) return {};
    std::string file = engine.resources().displayName("build.json");
    try {
        Json doc = parseJson(*text);
        ReadContext ctx;
        if (!doc.is_object()) ctx.path.expected("an object with application and scenes", doc);
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            JsonPath::Scope s(ctx.path, it.key());
            if (it.key() == "scenes") {
                FieldTraits<std::vector<std::string>>::read(it.value(), scenes, ctx);
                // Scenes are found by name and by index: each stands once.
                std::map<std::string, std::size_t> named;
                for (std::size_t i = 0; i < scenes.size(); ++i) {
                    JsonPath::Scope item(ctx.path, i);
                    // Checked before the name is taken from the path, so nameOf() here sees only
                    // paths that passed.
                    if (!isSafeResourcePath(scenes[i]))
                        ctx.path.expected("a resource path such as \"Scenes/Boot\"", scenes[i]);
                    const std::string name = SceneLoader::nameOf(scenes[i]);
                    // If entries 0 and 2 share a name, emplace at i = 2 inserts nothing: fresh is
                    // false and first->second is 0. The error is then placed at /scenes/2 and its
                    // text points back to /scenes/0.
                    auto [first, fresh] = named.emplace(name, i);
                    if (fresh) continue;
                    const std::string before = "/scenes/" + std::to_string(first->second);
                    // fail() throws, so the second message is reached only when two different
                    // paths share a name.
                    if (scenes[first->second] == scenes[i])
                        ctx.path.fail("'" + scenes[i] + "' is listed a second time (first at " + before +
                                      "); each scene stands once in the build list");
                    ctx.path.fail("'" + scenes[i] + "' has the name '" + name + "' of '" + scenes[first->second] +
                                  "' at " + before + "; scenes are loaded by name, so each needs its own");
                }
            } else if (it.key() == "application") {
                const Json& a = it.value();
                if (!a.is_object()) ctx.path.expected("an object with identifier, version and productName", a);
                for (auto f = a.begin(); f != a.end(); ++f) {
                    JsonPath::Scope sf(ctx.path, f.key());
                    if (f.key() == "identifier")
                        FieldTraits<std::string>::read(f.value(), app.identifier, ctx);
                    else if (f.key() == "version")
                        FieldTraits<std::string>::read(f.value(), app.version, ctx);
                    else if (f.key() == "productName")
                        FieldTraits<std::string>::read(f.value(), app.productName, ctx);
                    else
                        ctx.path.fail("unknown key '" + f.key() + "' (identifier, version, productName)");
                }
            } else {
                ctx.path.fail("unknown key '" + it.key() + "' (application, scenes)");
            }
        }
    } catch (const ContentError& e) {
        // The build list is all or nothing, but application fields already read are kept. This
        // JSON type walks keys in sorted order, so "application" is read before an error in
        // "scenes" can occur. The problem is logged and returned, not thrown on, so making the
        // part continues.
        scenes.clear();
        std::string problem = file + ": " + e.what();
        Log::error(problem);
        return problem;
    }
    return {};
}

// Owns the store and the loader and hands out plain pointers to them through the setup. Those
// pointers are valid only while this part lives at the same address, so it is built in place on
// the heap and must not be moved.
class ContentPart final : public detail::EnginePart {
  public:
    explicit ContentPart(detail::EngineSetup& setup) : resources_(setup.engine), scenes_(setup.engine) {
        resources_.setSharedAcrossEngines(setup.config.shareAssetsAcrossEngines);
        setup.resources = &resources_;
        // makeContentPart() uses this pointer right after construction to set the build list.
        setup.scenes = &scenes_;
    }
    void endOfFrame() override { scenes_.endOfFrame(); }

  private:
    ResourceStore resources_;
    SceneLoader scenes_;  // after the store: it goes first
};

std::unique_ptr<detail::EnginePart> makeContentPart(detail::EngineSetup& setup) {
    EngineConfig& config = setup.config;
    // The first that is given wins: the config's directory, then the environment variable, then
    // the built-in default.
    setup.contentDir = !config.contentDir.empty()         ? config.contentDir
                       : std::getenv("PORTLUMEN_CONTENT") ? std::getenv("PORTLUMEN_CONTENT")
                                                          : PL_DEFAULT_CONTENT_DIR;
    auto part = std::make_unique<ContentPart>(setup);
    // When the config turns this off, the file is not read and neither the build list nor the
    // problem text is set here.
    if (config.readBuildSettings) {
        std::vector<std::string> scenes;
        setup.buildSettingsProblem = readBuildSettings(setup.engine, setup.application, scenes);
        // After a failed read this sets an empty list, as readBuildSettings() has cleared it.
        setup.scenes->setBuildList(std::move(scenes));
    }
    return part;
}

// Initialising this constant registers the factory during static initialisation. Nothing reads the
// constant itself, hence maybe_unused; removing it would leave the part unregistered.
[[maybe_unused]] const bool kContentPart = detail::addEnginePart(0, makeContentPart);
}  // namespace

}  // namespace engine
