#pragma once
// The preference store: 32-bit integers, floats and strings by key, kept
// across runs. A key holds one kind of value; reading it as another kind gives
// the default. Changes reach the backend at the end of the frame that made
// them (and at exit, and on save()).

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class PreferenceBackend {
public:
    virtual ~PreferenceBackend() = default;
    // The stored text, or nothing when nothing has been stored yet.
    virtual std::optional<std::string> read() = 0;
    // Replaces the stored text as one step; false when it could not.
    virtual bool write(const std::string& text) = 0;
    // Moves an unreadable store out of the way; returns where it went.
    virtual std::string setAside() = 0;
    // Where the store lives, for messages.
    virtual std::string describe() const = 0;
};

// A JSON file; writes go to a temporary file that replaces the old one.
class FilePreferenceBackend final : public PreferenceBackend {
public:
    explicit FilePreferenceBackend(std::string path);
    std::optional<std::string> read() override;
    bool write(const std::string& text) override;
    std::string setAside() override;
    std::string describe() const override { return path_; }

private:
    std::string path_;
};

// Memory only. Two stores made on one `Shared` see the same text, as two runs
// of the game see the same file.
class MemoryPreferenceBackend final : public PreferenceBackend {
public:
    struct Shared {
        std::optional<std::string> text;
        std::optional<std::string> setAsideText;
    };
    explicit MemoryPreferenceBackend(std::shared_ptr<Shared> shared = std::make_shared<Shared>());
    std::optional<std::string> read() override { return shared_->text; }
    bool write(const std::string& text) override;
    std::string setAside() override;
    std::string describe() const override { return "memory"; }
    const std::shared_ptr<Shared>& shared() const { return shared_; }

private:
    std::shared_ptr<Shared> shared_;
};

class PreferenceStore {
public:
    explicit PreferenceStore(std::unique_ptr<PreferenceBackend> backend);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    std::int32_t getInt(std::string_view key, std::int32_t defaultValue = 0) const;
    float getFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string getString(std::string_view key, std::string_view defaultValue = {}) const;
    void setInt(std::string_view key, std::int32_t value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);
    bool hasKey(std::string_view key) const;
    void deleteKey(std::string_view key);
    void deleteAll();

    // Writes now if anything changed since the last write.
    void save();
    bool dirty() const { return dirty_; }
    PreferenceBackend& backend() { return *backend_; }

    // The stored text format, for tools and tests.
    std::string serialize() const;

private:
    using Value = std::variant<std::int32_t, float, std::string>;
    void load();
    void set(std::string_view key, Value v);

    std::unique_ptr<PreferenceBackend> backend_;
    std::map<std::string, Value, std::less<>> values_;
    bool dirty_ = false;
    bool writeFailing_ = false;
};

// Facade over the current engine's store.
class Prefs {
public:
    static std::int32_t getInt(std::string_view key, std::int32_t defaultValue = 0);
    static float getFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string getString(std::string_view key, std::string_view defaultValue = {});
    static void setInt(std::string_view key, std::int32_t value);
    static void setFloat(std::string_view key, float value);
    static void setString(std::string_view key, std::string_view value);
    static bool hasKey(std::string_view key);
    static void deleteKey(std::string_view key);
    static void deleteAll();
    static void save();
    static PreferenceStore& store();
};

}  // namespace engine
