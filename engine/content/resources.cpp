/*
 * Finds content files by type and extensionless path and decodes them into immutable shared
 * assets. tryLoad() looks in the engine's own cache, then in the process-wide one, and last reads
 * the file and hands its bytes to the loader for the type. A loader may ask the same store for
 * further assets, so a stack of loads in progress is kept to detect cycles. Files added in memory
 * win over the disk and switch process-wide sharing off for that engine.
 */
#include "engine/content/resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include "engine/content/template.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace engine {

namespace {
// Decoded assets are immutable data, so engines made one after another in a
// process (tests, above all) can share what they loaded from the same file.
struct FileKey {
    // The type is part of the key because one file can be asked for as different types, and a
    // cached void pointer may only be cast back to the type it was made as.
    std::type_index type;
    std::string file;
    std::uintmax_t size;
    std::filesystem::file_time_type modified;
    std::string variant;
    bool operator<(const FileKey& o) const {
        return std::tie(type, file, size, modified, variant) < std::tie(o.type, o.file, o.size, o.modified, o.variant);
    }
};
// The key under which engines share the asset of `relative`, if they may:
// only while nothing is shadowed in memory (a file from disk could
// otherwise take in a shadowed file it refers to).
std::optional<FileKey> sharedKey(Engine& engine, bool shadowed, std::type_index type, const AssetLoaders::Entry& loader,
                                 const std::string& relative) {
    if (shadowed) return std::nullopt;
    std::error_code ec;
    std::filesystem::path file = engine.contentDir() + "/" + relative;
    auto size = std::filesystem::file_size(file, ec);
    // The time is read only if the size was, as a second call that succeeds would reset ec and
    // hide the first failure. A missing file ends here without a key.
    auto modified = ec ? std::filesystem::file_time_type{} : std::filesystem::last_write_time(file, ec);
    if (ec) return std::nullopt;
    return FileKey{type, file.string(), size, modified, loader.variant ? loader.variant(engine) : std::string()};
}

std::map<FileKey, std::shared_ptr<const void>>& processCache() {
    static std::map<FileKey, std::shared_ptr<const void>> cache;
    return cache;
}

// Function-local, so the map exists as soon as the first static initializer registers a loader,
// whatever the order of the source files. A std::map keeps its entries at their address when
// others are added, which the pointers returned by find() rely on.
std::map<std::type_index, AssetLoaders::Entry>& loaders() {
    static std::map<std::type_index, AssetLoaders::Entry> m;
    return m;
}

[[maybe_unused]] const bool kTemplateLoader = AssetLoaders::add<Template>(
    "template", {".json"}, [](const AssetSource& s) { return Template::parse(s.path, s.bytes, *s.engine); });
}  // namespace

const std::string& detail::noAssetPath() {
    static const std::string none;
    return none;
}

// Replaces the whole entry, hooks included, so the setters below have to run after it.
void AssetLoaders::addEntry(std::type_index type, Entry e) {
    loaders()[type] = std::move(e);
}
void AssetLoaders::setPreparer(std::type_index type, Entry::Prepare prepare) {
    loaders()[type].prepare = std::move(prepare);
}

void AssetLoaders::setReady(std::type_index type, Entry::Ready ready) {
    loaders()[type].ready = std::move(ready);
}
void AssetLoaders::setNames(std::type_index type, Entry::Names names) {
    loaders()[type].names = std::move(names);
}

// Null if the type has neither an entry nor a reflected record. The loader for a record is built
// on the first request and stored, so later calls find it in the map.
const AssetLoaders::Entry* AssetLoaders::find(std::type_index type) {
    auto it = loaders().find(type);
    if (it != loaders().end()) return &it->second;
    const RecordType* record = TypeRegistry::instance().record(type);
    if (!record) return nullptr;
    // A data asset: a reflected record stored as JSON.
    Entry e;
    e.typeName = record->name;
    e.extensions = {".json"};
    e.load = [record](const AssetSource& s) -> std::shared_ptr<const void> {
        Json doc = parseJson(s.bytes);
        ReadContext ctx;
        ctx.engine = s.engine;
        if (!doc.is_object() || !doc.contains("asset") || !doc.contains("fields") || doc.size() != 2)
            ctx.path.expected("a data asset {\"asset\": \"" + record->name + "\", \"fields\": {...}}", doc);
        if (doc["asset"] != record->name) {
            JsonPath::Scope sc(ctx.path, "asset");
            ctx.path.expected("\"" + record->name + "\"", doc["asset"]);
        }
        JsonPath::Scope sc(ctx.path, "fields");
        std::shared_ptr<void> made = record->createShared();
        record->readFields(made.get(), doc["fields"], ctx);
        return made;
    };
    auto [it2, inserted] = loaders().emplace(type, std::move(e));
    return &it2->second;
}

bool isSafeResourcePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find(':') != std::string_view::npos || path.find('\0') != std::string_view::npos)
        return false;
    std::size_t start = 0;
    // The <= lets the loop see an empty last part: for "UI/" the first pass sets start to 3, equal
    // to the size, and the second finds an empty part and refuses the path. For "UI/a" start ends
    // at 5, past the size of 4, and the path is accepted.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

ResourceStore::ResourceStore(Engine& engine) : engine_(engine) {}
ResourceStore::~ResourceStore() = default;

std::string ResourceStore::displayName(std::string_view relativeFile) const {
    if (files_.count(std::string(relativeFile))) return std::string("(memory)/") + std::string(relativeFile);
    return engine_.contentDir() + "/" + std::string(relativeFile);
}

std::optional<std::string> ResourceStore::readFile(std::string_view relativeFile) const {
    if (!isSafeResourcePath(relativeFile)) return std::nullopt;
    if (auto it = files_.find(relativeFile); it != files_.end()) return it->second;
    // Opened at the end so that tellg() gives the size. An empty file yields an empty string, one
    // that can't be opened yields nullopt.
    std::ifstream in(engine_.contentDir() + "/" + std::string(relativeFile), std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    // Read at its size in one go: no growing buffer, no copy of a sound's bytes.
    if (const std::streamoff size = in.tellg(); size >= 0 && in.seekg(0)) {
        std::string bytes(static_cast<std::size_t>(size), '\0');
        // peek() checks that nothing follows the bytes read. A file that shrank or grew since its
        // size was taken goes to the stream copy below.
        if (in.read(bytes.data(), static_cast<std::streamsize>(size)) && in.peek() == std::ifstream::traits_type::eof())
            return bytes;
        in.clear();
        in.seekg(0);
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void ResourceStore::addFile(std::string relativeFile, std::string contents) {
    files_[std::move(relativeFile)] = std::move(contents);
    // Cached assets may come from the file now shadowed or refer to it. Pointers already handed
    // out keep the old asset.
    cache_.clear();
}

ResourceStore::Attempt ResourceStore::tryLoad(std::type_index type, std::string_view path) {
    std::string key(path);
    if (auto it = cache_.find({type, key}); it != cache_.end()) return {it->second, {}};
    const AssetLoaders::Entry* loader = AssetLoaders::find(type);
    if (!loader) return {nullptr, "no loader is registered for this kind of asset"};
    if (!isSafeResourcePath(path))
        return {nullptr, "'" + key + "' is not a resource path (relative, with '/' and without '..')"};
    // With A.json, B.json and C.json being loaded, a request for B of the same type reports
    // "B.json -> C.json -> B.json"; A is left out, as it isn't part of the loop.
    auto cycleStart = std::find_if(loading_.begin(), loading_.end(),
                                   [&](const Loading& l) { return l.type == type && l.path == key; });
    if (cycleStart != loading_.end()) {
        std::string chain;
        for (auto it = cycleStart; it != loading_.end(); ++it) chain += it->file + " -> ";
        return {nullptr, "the " + loader->typeName + " '" + key + "' includes itself: " + chain + cycleStart->file};
    }
    for (const auto& ext : loader->extensions) {
        std::string relative = key + ext;
        // Taken before the read: if the file changes in between, the result sits under the old
        // size and time, which a lookup of the changed file doesn't match.
        std::optional<FileKey> fileKey = sharedKey(engine_, !files_.empty(), type, *loader, relative);
        if (fileKey)
            if (auto it = processCache().find(*fileKey); it != processCache().end()) {
                cache_[{type, key}] = it->second;
                return {it->second, {}};
            }
        auto bytes = readFile(relative);
        // The next extension is tried only if this file can't be read; one that reads but doesn't
        // decode ends the search with its error.
        if (!bytes) continue;
        AssetSource src{key, displayName(relative), std::move(*bytes), &engine_};
        // Nested loads see this entry. It is popped after success and after a caught error, or the
        // next request for the path would look like a cycle.
        loading_.push_back({type, key, src.file});
        std::string error;
        try {
            auto asset = loader->load(src);
            loading_.pop_back();
            cache_[{type, key}] = asset;
            // shared_ governs adding alone; the lookup above takes shared assets whatever its
            // value.
            if (fileKey && shared_) processCache()[*fileKey] = asset;
            return {asset, {}};
        } catch (const ContentError& e) {
            error = e.what();
        } catch (const Json::exception& e) {  // a reader that forgot to check a kind
            error = std::string("/: unexpected JSON: ") + e.what();
        }
        loading_.pop_back();
        return {nullptr, src.file + ": " + error};
    }
    std::string tried;
    for (const auto& ext : loader->extensions) tried += (tried.empty() ? "" : " or ") + displayName(key + ext);
    return {nullptr, "there is no " + loader->typeName + " '" + key + "' (looked for " + tried + ")"};
}

void ResourceStore::releaseUnused(const std::vector<std::pair<std::type_index, std::string>>& keep) {
    std::set<std::pair<std::type_index, std::string>> kept(keep.begin(), keep.end());
    // Until nothing more goes: a template let go may have held the last
    // reference to another.
    for (bool released = true; released;) {
        // Say B sorts before A and A holds B: the first pass skips B and erases A, the second
        // erases B, the third erases nothing and ends the loop.
        released = false;
        for (auto it = cache_.begin(); it != cache_.end();) {
            // A count of 1 means cache_ is the sole owner. Assets also in processCache() have at
            // least 2 and stay.
            if (it->second.use_count() == 1 && !kept.count(it->first)) {
                it = cache_.erase(it);
                released = true;
            } else {
                ++it;
            }
        }
    }
}

// Leaves cache_ as it is, so the asset still has to be loaded afterwards.
std::function<float()> ResourceStore::prepare(std::type_index type, std::string_view path) {
    std::string key(path);
    if (cache_.count({type, key})) return nullptr;
    const AssetLoaders::Entry* loader = AssetLoaders::find(type);
    if (!loader || !loader->prepare || !isSafeResourcePath(path)) return nullptr;
    for (const auto& ext : loader->extensions) {
        std::string relative = key + ext;
        if (auto fileKey = sharedKey(engine_, !files_.empty(), type, *loader, relative);
            fileKey && processCache().count(*fileKey))
            return nullptr;
        auto bytes = readFile(relative);
        if (!bytes) continue;
        try {
            return loader->prepare(AssetSource{key, displayName(relative), std::move(*bytes), &engine_});
        } catch (const ContentError&) {
            return nullptr;
        } catch (const Json::exception&) {
            return nullptr;
        }
    }
    return nullptr;
}

std::shared_ptr<const void> ResourceStore::load(std::type_index type, std::string_view path) {
    Attempt a = tryLoad(type, path);
    if (!a.asset) Log::error(a.error);
    return a.asset;
}

std::shared_ptr<const Template> ResourceStore::loadTemplate(std::string_view path) {
    return std::static_pointer_cast<const Template>(load(typeid(Template), path));
}

SceneObject* ResourceStore::instantiate(const Template& tpl, SceneObject* parent) {
    ENGINE_ASSERT(!tpl.isScene(), "instantiate() takes a template; load scenes with the scene manager");
    auto made = tpl.instantiate(engine_, parent, true);
    return made.empty() ? nullptr : made.front();
}

SceneObject* ResourceStore::instantiate(std::string_view path, SceneObject* parent) {
    // The local pointer keeps the template alive while it is copied, even if the cache lets it go
    // meanwhile.
    auto tpl = loadTemplate(path);
    return tpl ? instantiate(*tpl, parent) : nullptr;
}

namespace detail {
std::shared_ptr<const void> loadAssetForField(std::type_index type, const std::string& path, ReadContext& ctx) {
    // With this hook set, the caller wants to know which assets a document names, so the reference
    // is reported and nothing is loaded.
    if (ctx.listAsset) {
        ctx.listAsset(type, path);
        return nullptr;
    }
    Engine& e = ctx.engine ? *ctx.engine : Engine::current();
    // Goes through the engine's own store, so a field that leads back to an asset still being
    // loaded is caught by the loading_ stack.
    auto attempt = e.resources().tryLoad(type, path);
    if (!attempt.asset) ctx.path.fail(attempt.error);
    return attempt.asset;
}
}  // namespace detail

ResourceStore& Resources::store() {
    return Engine::current().resources();
}
std::shared_ptr<const Template> Resources::loadTemplate(std::string_view path) {
    return store().loadTemplate(path);
}
SceneObject* Resources::instantiate(const Template& tpl, SceneObject* parent) {
    return store().instantiate(tpl, parent);
}

}  // namespace engine
