#pragma once
// Resources: files under the content folder, loaded by resource path and
// cached per engine; what came from an unchanged file on disk is also shared
// with later engines of the process. Tests can add files in memory, which
// take precedence.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/content/asset.h"

namespace engine {

class SceneObject;
class Template;

class ResourceStore {
  public:
    explicit ResourceStore(Engine& engine);
    ~ResourceStore();

    // The asset at `path`, or empty with an error in the log.
    template <class T>
    Asset<T> load(std::string_view path) {
        return Asset<T>(std::static_pointer_cast<const T>(load(typeid(T), path)), std::string(path));
    }
    std::shared_ptr<const void> load(std::type_index type, std::string_view path);
    struct Attempt {
        std::shared_ptr<const void> asset;
        std::string error;  // why there is none
    };
    // Like load(), without logging.
    Attempt tryLoad(std::type_index type, std::string_view path);
    // The work that loading the asset will need and that can be done ahead
    // in slices (see AssetLoaders::Entry::prepare), or null: none needed, the
    // asset is loaded already, or it cannot be read (the load says why).
    std::function<float()> prepare(std::type_index type, std::string_view path);
    // The template at `path`, or empty with an error in the log.
    std::shared_ptr<const Template> loadTemplate(std::string_view path);

    // A copy of `tpl` under `parent` (or at the root), keeping the template's
    // local placement; named after the template with "(Clone)" appended.
    // References inside the template point into the copy.
    SceneObject* instantiate(const Template& tpl, SceneObject* parent = nullptr);
    SceneObject* instantiate(std::string_view path, SceneObject* parent = nullptr);

    // The text of a content file ("Prefabs/UI/ChoicePanel.json"), or nothing.
    std::optional<std::string> readFile(std::string_view relativeFile) const;
    // For tests and tools: a file that shadows the content folder.
    void addFile(std::string relativeFile, std::string contents);
    void clearCache() { cache_.clear(); }
    // Whether this engine has the asset loaded (its cache holds it).
    bool holds(std::type_index type, std::string_view path) const {
        return cache_.count({type, std::string(path)}) > 0;
    }
    // Forgets cached assets that nothing else holds, but for those named
    // (what the scene now loaded needs): a scene change frees what only the
    // old scene used. Assets shared with later engines stay.
    void releaseUnused(const std::vector<std::pair<std::type_index, std::string>>& keep);
    void setSharedAcrossEngines(bool shared) { shared_ = shared; }
    // What is loaded, to put back with restoreCache(): a content reload that
    // is refused keeps the assets loaded before it.
    using Cache = std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>>;
    Cache cachedAssets() const { return cache_; }
    void restoreCache(Cache cache) { cache_ = std::move(cache); }
    // "content/Prefabs/UI/ChoicePanel.json", for messages.
    std::string displayName(std::string_view relativeFile) const;

  private:
    Engine& engine_;
    std::map<std::string, std::string, std::less<>> files_;
    Cache cache_;
    bool shared_ = true;
    // Assets being loaded right now, outermost first: an asset that asks for
    // one of these (through a template or an asset field) is a cycle.
    struct Loading {
        std::type_index type;
        std::string path;
        std::string file;
    };
    std::vector<Loading> loading_;
};

// Whether a resource path is one we accept: relative, '/'-separated, with no
// empty, "." or ".." parts. Paths in content never reach outside content/.
bool isSafeResourcePath(std::string_view path);

// Facade over the current engine's store.
class Resources {
  public:
    template <class T>
    static Asset<T> load(std::string_view path) {
        return store().load<T>(path);
    }
    static std::shared_ptr<const Template> loadTemplate(std::string_view path);
    static SceneObject* instantiate(const Template& tpl, SceneObject* parent = nullptr);
    static ResourceStore& store();
};

}  // namespace engine
