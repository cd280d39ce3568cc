/*
 * Walks the content folder, loads each file as the asset kind its top folder stands for, and
 * gathers failures as lines of text in a ContentReport. Templates that load are kept aside, sorted
 * by path and handed to the language, story and preparation checks, which add to the same report.
 * The build list is checked between the walk and those three. A last pass drops repeated lines, so
 * it has to run after everything that reports.
 */
#include "tools/content_check/content_checker.h"

#include <algorithm>
#include <filesystem>
#include <typeindex>

#include "engine/audio/audio_clip.h"
#include "engine/content/reflection.h"
#include "engine/content/resources.h"
#include "engine/content/scene_loader.h"
#include "engine/content/template.h"
#include "engine/core/engine.h"
#include "engine/render/font.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/timeline/timeline_asset.h"
#include "tools/content_check/language_checks.h"
#include "tools/content_check/preparation_checks.h"
#include "tools/content_check/story_checks.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Depth is 0 for entries directly in the content folder, so an entry at depth 17 is the first to
// be refused. The walk follows folder links, and a link to a folder above itself would otherwise
// be entered again and again.
constexpr int kMaxFolderDepth = 16;

// One row for a top folder: what its files load as and which extensions it accepts. The type void
// marks a folder whose files name their own record type, which dataAssetType looks up.
struct Kind {
    const char* folder;
    std::type_index type;
    std::vector<std::string> extensions;
};

// Looks at the file name alone, whatever its case or folder: LICENSE.txt, licence.md and COPYING
// all match, and so does a longer name with "licen" or "copying" inside it.
bool leftAlone(const fs::path& file) {
    std::string name = file.filename().string();
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower == "readme.md" || lower.find("licen") != std::string::npos ||
           lower.find("copying") != std::string::npos;
}

// The data asset's record type, named by its "asset" key.
const RecordType* dataAssetType(ResourceStore& store, const std::string& relative, std::string& problem) {
    auto text = store.readFile(relative);
    if (!text) {
        problem = "cannot be read";
        return nullptr;
    }
    try {
        Json doc = parseJson(*text);
        if (!doc.is_object() || !doc.contains("asset") || !doc["asset"].is_string()) {
            problem = "/: expected a data asset {\"asset\": \"RecordName\", \"fields\": {...}}";
            return nullptr;
        }
        std::string name = doc["asset"].get<std::string>();
        const RecordType* t = TypeRegistry::instance().record(name);
        if (!t) problem = "/asset: there is no record type named '" + name + "'";
        return t;
    } catch (const ContentError& e) {
        // Malformed JSON becomes the reason for this one file, and the walk goes on to the next.
        problem = e.what();
        return nullptr;
    }
}

}  // namespace

ContentReport checkContent(Engine& engine) {
    ContentReport report;
    ResourceStore& store = engine.resources();
    const fs::path root = engine.contentDir();
    const std::vector<Kind> kinds = {
        {"Scenes", typeid(Template), {".json"}},
        {"Prefabs", typeid(Template), {".json"}},
        {"Levels", typeid(Template), {".json"}},
        {"Panel", typeid(Template), {".json"}},
        {"Sprites", typeid(Sprite), {".json", ".png"}},
        {"Images", typeid(Texture), {".png"}},
        {"Timelines", typeid(TimelineAsset), {".json"}},
        {"Sounds", typeid(AudioClip), {".wav", ".ogg"}},
        {"Fonts", typeid(Font), {".ttf"}},
        {"Data", typeid(void), {".json"}},
    };
    auto problem = [&](const std::string& text) { report.problems.push_back(text); };
    std::vector<LoadedTemplate> templates;

    std::error_code ec;
    if (!fs::is_directory(root, ec)) {
        problem(root.string() + ": there is no content folder here");
        return report;
    }
    const auto options = fs::directory_options::follow_directory_symlink;
    // A failed step sets ec and ends the loop instead of throwing; the test of ec after the loop
    // then reports that the listing is incomplete.
    for (auto it = fs::recursive_directory_iterator(root, options, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it.depth() > kMaxFolderDepth) {  // a folder link that leads back up
            problem(it->path().string() + ": folders nested deeper than " + std::to_string(kMaxFolderDepth) +
                    " (a link to a folder above it?)");
            it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file()) continue;  // follows links, as the game's reads do
        // Worked out by hand: fs::relative resolves links, and a linked file
        // would seem to lie outside the content folder.
        fs::path relative = it->path().lexically_relative(root);
        std::string rel = relative.generic_string();
        if (leftAlone(relative) || rel == "build.json") continue;
        std::string top = relative.begin()->string();
        if (top == "Languages") continue;  // the language checks read them
        ++report.filesChecked;
        auto kind = std::find_if(kinds.begin(), kinds.end(), [&](const Kind& k) { return top == k.folder; });
        std::string ext = relative.extension().string();
        if (kind == kinds.end() ||
            std::find(kind->extensions.begin(), kind->extensions.end(), ext) == kind->extensions.end()) {
            problem(store.displayName(rel) + ": not a kind of content file the game knows (see tools/content_check)");
            continue;
        }
        // Assets are loaded by path without extension: Sprites/props/door.png becomes
        // Sprites/props/door. A .json and a .png with the same stem therefore ask for the same
        // path.
        std::string path = relative.parent_path().empty() ? relative.stem().string()
                                                          : (relative.parent_path() / relative.stem()).generic_string();
        std::type_index type = kind->type;
        if (type == typeid(void)) {
            std::string why;
            const RecordType* t = dataAssetType(store, rel, why);
            if (!t) {
                problem(store.displayName(rel) + ": " + why);
                continue;
            }
            type = t->type;
        }
        auto attempt = store.tryLoad(type, path);
        if (!attempt.asset)
            problem(attempt.error);
        else if (type == typeid(Template))
            templates.push_back({path, std::static_pointer_cast<const Template>(attempt.asset)});
    }

    if (ec) problem(root.string() + ": the content folder cannot be listed: " + ec.message());

    // The build list: every scene must be there and be a scene.
    auto text = store.readFile("build.json");
    // The walk skips build.json, so it is counted here, and it counts even when it is missing.
    ++report.filesChecked;
    if (!text)
        problem(store.displayName("build.json") + ": missing; it lists the scenes of the game");
    else if (!engine.buildSettingsProblem().empty())
        problem(engine.buildSettingsProblem());
    for (const std::string& scene : engine.scenes().buildList()) {
        auto attempt = store.tryLoad(typeid(Template), scene);
        if (!attempt.asset)
            problem(attempt.error);
        else if (!std::static_pointer_cast<const Template>(attempt.asset)->isScene())
            problem(store.displayName(scene + ".json") + ": listed as a scene in build.json, but it is a template");
    }
    // In the order files are found, which differs between machines.
    std::sort(templates.begin(), templates.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
    // The walk passes over Languages without counting, so the number of files looked at there
    // comes back from this call.
    report.filesChecked += checkLanguages(engine, templates, report);
    checkStory(engine, templates, report);
    checkPreparationLoops(engine, templates, report);

    // A file that fails is also named by every file that refers to it, and a
    // scene by the build list: each problem once, at its own file.
    std::vector<std::string> unique;
    for (auto& p : report.problems) {
        // With "a.json: /x: b.json: /y: bad" and "b.json: /y: bad" both in the list, the first
        // ends with ": " plus the second and is dropped. The size test asks for something in front
        // of that separator. Exact duplicates do not count as repeats here; the search in `unique`
        // keeps the first of them.
        bool repeats = std::any_of(report.problems.begin(), report.problems.end(), [&](const std::string& other) {
            return &other != &p && !other.empty() && p.size() > other.size() + 2 && p.ends_with(": " + other);
        });
        if (!repeats && std::find(unique.begin(), unique.end(), p) == unique.end()) unique.push_back(p);
    }
    // Replaced only after the loop, since each line is compared with the whole untouched list.
    report.problems = std::move(unique);
    return report;
}
