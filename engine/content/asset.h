#pragma once
// Assets: immutable loaded data (templates, clips, timelines, images, data
// records), shared and cached by resource path. A resource path is relative
// to content/, uses '/', and has no extension: "Prefabs/UI/ChoicePanel".

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/content/reflection.h"

namespace engine {

namespace detail {
const std::string& noAssetPath();
}

template <class T>
class Asset {
  public:
    Asset() = default;
    Asset(std::shared_ptr<const T> data, std::string path)
        : data_(std::move(data)),
          path_(path.empty() ? nullptr : std::make_shared<const std::string>(std::move(path))) {}
    // With a path already shared (a bound method's argument, made each call).
    Asset(std::shared_ptr<const T> data, std::shared_ptr<const std::string> path)
        : data_(std::move(data)), path_(std::move(path)) {}
    const T* get() const { return data_.get(); }
    const T* operator->() const { return data_.get(); }
    const T& operator*() const { return *data_; }
    explicit operator bool() const { return data_ != nullptr; }
    const std::string& path() const { return path_ ? *path_ : detail::noAssetPath(); }
    const std::shared_ptr<const T>& shared() const { return data_; }
    bool operator==(const Asset& o) const { return data_ == o.data_; }

  private:
    std::shared_ptr<const T> data_;
    // Shared, so that a copy of the handle (a sprite set, a clip played)
    // allocates nothing.
    std::shared_ptr<const std::string> path_;
};

// What a loader is given: the bytes of the first file found for the path. A
// loader may take the bytes to keep them (a sound played from its file's
// samples), rather than copy them.
struct AssetSource {
    std::string path;  // resource path
    std::string file;  // the file, for messages: "content/Sounds/click.wav"
    std::string bytes;
    Engine* engine = nullptr;
};

// Loaders turn bytes into assets; they throw ContentError for bad data. A
// loader may take the source's bytes for the asset to keep (a font's file).
class AssetLoaders {
  public:
    using Load = std::function<std::shared_ptr<const void>(AssetSource&)>;
    struct Entry {
        std::string typeName;
        std::vector<std::string> extensions;  // tried in order: ".json", ".wav", ...
        Load load;
        // What the asset depends on besides its file, in this engine (for a
        // drawing, the screen's scale); engines share an asset of one file
        // only when this agrees. Empty: nothing.
        std::function<std::string(Engine&)> variant;
        // Optional: work the load will need that can be done ahead, in
        // slices a scene load spreads over frames (drawing a sprite): a
        // function that runs one slice and returns the part done (1 when
        // over), or null when there is nothing to do ahead. May throw
        // ContentError; the load then reports it.
        using Prepare = std::function<std::function<float()>(const AssetSource&)>;
        Prepare prepare;
        // Optional: the other assets a file of this kind names, for a scene
        // load to make them ready before it (a timeline's sprites). Only a
        // listing: a file it cannot make sense of lists nothing.
        using Names =
            std::function<void(const Json& doc, const std::function<void(std::type_index, std::string)>& name)>;
        Names names;
        // Optional: what a scene load does with the asset once loaded, so
        // that its first use costs nothing more (a sprite's texture handed to
        // the GPU).
        using Ready = std::function<void(Engine& engine, const std::shared_ptr<const void>& asset)>;
        Ready ready;
    };
    template <class T>
    static bool add(std::string typeName, std::vector<std::string> extensions,
                    std::function<std::shared_ptr<const T>(AssetSource&)> load,
                    std::function<std::string(Engine&)> variant = {}) {
        addEntry(typeid(T), {std::move(typeName),
                             std::move(extensions),
                             [load](AssetSource& s) { return std::shared_ptr<const void>(load(s)); },
                             std::move(variant),
                             {},
                             {},
                             {}});
        return true;
    }
    // Adds work done ahead to the loader of T (registered before).
    template <class T>
    static bool addPreparer(Entry::Prepare prepare) {
        setPreparer(typeid(T), std::move(prepare));
        return true;
    }
    // Adds the listing of what files of T name (registered before).
    template <class T>
    static bool addNames(Entry::Names names) {
        setNames(typeid(T), std::move(names));
        return true;
    }
    // Adds what a scene load does with a loaded T (registered before).
    template <class T>
    static bool addReady(Entry::Ready ready) {
        setReady(typeid(T), std::move(ready));
        return true;
    }
    // The loader for a type; reflected records without one of their own load
    // from JSON: {"asset": "RecordName", "fields": {...}}.
    static const Entry* find(std::type_index type);

  private:
    static void addEntry(std::type_index type, Entry e);
    static void setPreparer(std::type_index type, Entry::Prepare prepare);
    static void setNames(std::type_index type, Entry::Names names);
    static void setReady(std::type_index type, Entry::Ready ready);
};

namespace detail {
std::shared_ptr<const void> loadAssetForField(std::type_index type, const std::string& path, ReadContext& ctx);
}

template <class T>
struct FieldTraits<Asset<T>> {
    static void read(const Json& v, Asset<T>& out, ReadContext& ctx) {
        if (v.is_null()) {
            out = {};
            return;
        }
        if (!v.is_string()) ctx.path.expected("a resource path such as \"Sounds/click\", or null", v);
        std::string path = v.get<std::string>();
        out = Asset<T>(std::static_pointer_cast<const T>(detail::loadAssetForField(typeid(T), path, ctx)), path);
    }
    static Json write(const Asset<T>& a, WriteContext&) {
        if (!a) return nullptr;
        return a.path();
    }
};

}  // namespace engine
