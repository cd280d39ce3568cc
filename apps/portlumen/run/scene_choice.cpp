/*
 * Turns the scene a run asks for into something loadable. The caller tries developerScene first,
 * for scenes with content outside the build list, and falls back on sceneIndex, whose result is a
 * position in that list.
 */
#include "apps/portlumen/run/scene_choice.h"

#include <memory>

#include "engine/content/reflection.h"
#include "engine/content/resources.h"
#include "engine/content/scene_loader.h"
#include "engine/content/template.h"
#include "engine/core/engine.h"

using namespace engine;

int sceneIndex(Engine& e, const std::string& wanted, std::string& error) {
    const auto& list = e.scenes().buildList();
    if (list.empty()) {
        error = !e.buildSettingsProblem().empty()
                    ? e.buildSettingsProblem()
                    : e.resources().displayName("build.json") + " is missing or lists no scenes";
        return -1;
    }
    if (wanted.empty()) return 0;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == wanted) return static_cast<int>(i);
    // A second pass, so that a full path wins over an earlier entry that merely shares the short
    // name.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (SceneLoader::nameOf(list[i]) == wanted) return static_cast<int>(i);
    std::string entries;
    for (const auto& s : list) entries += (entries.empty() ? "" : ", ") + s;
    error = "--scene " + wanted + " is not in " + e.resources().displayName("build.json") + ", which lists " + entries;
    return -1;
}

// Empty means "not a developer scene": nothing asked for, listed in the build, or no such file.
// "Test" is looked up as "Scenes/Test", read from "Scenes/Test.json".
std::string developerScene(Engine& e, const std::string& wanted) {
    if (wanted.empty()) return {};
    std::string path = wanted.starts_with("Scenes/") ? wanted : "Scenes/" + wanted;
    for (const auto& s : e.scenes().buildList())
        if (s == path) return {};
    return e.resources().readFile(path + ".json") ? path : std::string();
}

// 0 stands for an unknown count, and the caller then skips its upper limit on --level.
int levelCount(Engine& e) {
    auto attempt = e.resources().tryLoad(typeid(Template), "Scenes/GamePlay");
    if (!attempt.asset) return 0;
    int count = 0;
    // The lambda receives itself as `self` because it cannot name itself to recurse. With several
    // matching components the last one visited sets the count.
    auto visit = [&](const TemplateNode& node, auto& self) -> void {
        for (const auto& c : node.components)
            if (c.type && c.type->name == "LevelManager" && c.fields.contains("levelData") &&
                c.fields["levelData"].contains("levels") && c.fields["levelData"]["levels"].is_array())
                count = static_cast<int>(c.fields["levelData"]["levels"].size());
        for (const auto& child : node.children) self(child, self);
    };
    for (const auto& root : std::static_pointer_cast<const Template>(attempt.asset)->roots()) visit(root, visit);
    return count;
}
