#pragma once
// The preference store: 32-bit integers, floats and strings by key, kept
// across runs. A key holds one kind of value; reading it as another kind gives
// the default. Changes reach the backend at the end of a frame, at most once
// every kWriteInterval seconds, and at once on save(), when the app is paused,
// at a scene change and at exit: a kill loses at most the changes of the last
// kWriteInterval seconds.
// Entries of a kind this version does not know, or that it cannot read, are
// kept and written back unchanged; a store that cannot be read at all is left
// alone on disk.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "engine/core/preference_backend.h"

namespace engine {

// A JSON file; writes go to a temporary file that replaces the old one, and
// the file and then its folder are flushed to disk. Anything but a plain file
// in its place (a link, a FIFO, a device, a folder), or one larger than
// kMaxFileBytes, reads as unreadable.
class FilePreferenceBackend final : public PreferenceBackend {
  public:
    static constexpr std::size_t kMaxFileBytes = 64 * 1024 * 1024;
    explicit FilePreferenceBackend(std::string path);
    StoredText read() override;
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
    StoredText read() override { return shared_->text ? StoredText::found(*shared_->text) : StoredText::missing(); }
    bool write(const std::string& text) override;
    std::string setAside() override;
    std::string describe() const override { return "memory"; }
    const std::shared_ptr<Shared>& shared() const { return shared_; }

  private:
    std::shared_ptr<Shared> shared_;
};

class PreferenceStore {
  public:
    static constexpr double kWriteInterval = 0.3;  // seconds
    static constexpr int kVersion = 1;

    explicit PreferenceStore(std::unique_ptr<PreferenceBackend> backend);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    std::int32_t getInt(std::string_view key, std::int32_t defaultValue = 0) const;
    float getFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string getString(std::string_view key, std::string_view defaultValue = {}) const;
    void setInt(std::string_view key, std::int32_t value);
    // A NaN or an infinity is refused with an error; the value stays as it was.
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);
    bool hasKey(std::string_view key) const;
    void deleteKey(std::string_view key);
    void deleteAll();

    // Writes now if anything changed since the last write, and waits until
    // the backend has it (dirty() tells whether it failed).
    void save();
    // The same without waiting for a backend that writes in the background
    // (a scene change).
    void saveInBackground();
    // The frame loop's write, without waiting: at most once per
    // kWriteInterval of `now`.
    void saveIfDue(double now);
    bool dirty() const { return dirty_; }
    PreferenceBackend& backend() { return *backend_; }

    // The stored text format, for tools and tests.
    std::string serialize() const;

  private:
    // An entry kept as it was stored: its JSON text.
    struct Kept {
        std::string json;
        bool operator==(const Kept&) const = default;
    };
    using Value = std::variant<std::int32_t, float, std::string, Kept>;
    void load();
    void set(std::string_view key, Value v);
    void write(bool wait);
    // A write the backend made in the background failed: dirty again, retried.
    void takeBackgroundFailure();
    void reportFailure();

    std::unique_ptr<PreferenceBackend> backend_;
    std::map<std::string, Value, std::less<>> values_;
    int storedVersion_ = kVersion;
    bool dirty_ = false;
    bool writeFailing_ = false;
    bool readFailed_ = false;  // the store on disk is left alone: nothing is written
    double lastWrite_ = -1e9;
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
