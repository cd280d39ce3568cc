/*
 * Keeps typed values by key in memory and mirrors them to a backend as one JSON text. The store
 * reads the backend once, in its constructor; after that the getters and setters touch only the
 * map, and setters that change something mark it dirty. save() then writes the whole map, not
 * single entries, and does nothing while the store is clean. Prefs passes its calls to the store
 * of the current engine.
 */
#include "engine/core/preferences.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "engine/core/engine.h"
#include "engine/core/log.h"

#if !defined(_WIN32)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace engine {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
// Written into the document and demanded again by load(), so changing it makes existing stores
// count as unreadable.
constexpr const char* kFormat = "portlumen-preferences";

// UTC, to the second, with only digits and a dash so that it can be part of a file name.
std::string timestamp() {
    std::time_t t = std::time(nullptr);
    char buf[32];
    std::tm tm{};
    gmtime_r(&t, &tm);
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}
}  // namespace

FilePreferenceBackend::FilePreferenceBackend(std::string path) : path_(std::move(path)) {}

std::optional<std::string> FilePreferenceBackend::read() {
    std::ifstream in(path_, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool FilePreferenceBackend::write(const std::string& text) {
    std::error_code ec;
    fs::path target(path_);
    // The error code is not looked at here: if the folder is still missing, opening the temporary
    // file fails and reports it.
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    // Placed beside the target so that the rename below stays within one file system.
    std::string tmp = path_ + ".tmp";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // The call stands before "&& ok" here and below so that it runs even after an earlier failure;
    // otherwise a short write would leave the file open.
    ok = std::fflush(f) == 0 && ok;
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
    // The data has to reach the disk before the rename, or a power loss could leave the new name
    // on incomplete contents.
    ok = ::fsync(::fileno(f)) == 0 && ok;
#endif
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        fs::remove(tmp, ec);
        return false;
    }
    fs::rename(tmp, target, ec);
    return !ec;
}

std::string FilePreferenceBackend::setAside() {
    std::string aside = path_ + ".unreadable-" + timestamp();
    std::error_code ec;
    // A second store set aside within the same second gets "-1" after the time, a third "-2". The
    // name is rebuilt from path_ each round, so suffixes do not pile up.
    for (int n = 1; fs::exists(aside, ec); ++n) aside = path_ + ".unreadable-" + timestamp() + "-" + std::to_string(n);
    fs::rename(path_, aside, ec);
    return ec ? std::string("(could not move it: ") + ec.message() + ")" : aside;
}

MemoryPreferenceBackend::MemoryPreferenceBackend(std::shared_ptr<Shared> shared)
    : shared_(std::move(shared)) {}

bool MemoryPreferenceBackend::write(const std::string& text) {
    shared_->text = text;
    return true;
}

std::string MemoryPreferenceBackend::setAside() {
    // Holds one text only: setting aside again replaces the earlier one.
    shared_->setAsideText = shared_->text;
    shared_->text.reset();
    return "memory (set aside)";
}

PreferenceStore::PreferenceStore(std::unique_ptr<PreferenceBackend> backend)
    : backend_(std::move(backend)) {
    load();
}

// The last chance to write changes; backend_ is still alive here because members are destroyed
// after this body.
PreferenceStore::~PreferenceStore() { save(); }

// All or nothing: entries go into values_ as they are read, and a non-empty problem at the end
// discards them all. Parse errors and unexpected JSON types arrive as exceptions and take the same
// path. dirty_ stays false either way, so loading alone causes no write.
void PreferenceStore::load() {
    std::optional<std::string> text = backend_->read();
    if (!text) return;
    std::string problem;
    try {
        json doc = json::parse(*text);
        // The order matters: contains() comes before doc["values"], which would insert a null
        // entry if the key were absent.
        if (!doc.is_object() || doc.value("format", "") != kFormat || !doc.contains("values") ||
            !doc["values"].is_object()) {
            problem = "it is not a preference file";
        } else {
            for (auto& [key, entry] : doc["values"].items()) {
                if (!entry.is_object() || entry.size() != 1) {
                    problem = "the entry '" + key + "' is not {\"int\"|\"float\"|\"string\": value}";
                    break;
                }
                if (entry.contains("int") && entry["int"].is_number_integer()) {
                    // Read as 64 bits first, so that 2147483648 is seen to be out of range instead
                    // of becoming -2147483648 in the cast below.
                    auto v = entry["int"].get<std::int64_t>();
                    if (v < INT32_MIN || v > INT32_MAX) {
                        problem = "the entry '" + key + "' is out of the 32-bit range";
                        break;
                    }
                    values_[key] = static_cast<std::int32_t>(v);
                } else if (entry.contains("float") && entry["float"].is_number()) {
                    values_[key] = entry["float"].get<float>();
                } else if (entry.contains("string") && entry["string"].is_string()) {
                    values_[key] = entry["string"].get<std::string>();
                } else {
                    problem = "the entry '" + key + "' has a value of the wrong kind";
                    break;
                }
            }
        }
    } catch (const json::exception& e) {
        problem = e.what();
    }
    if (problem.empty()) return;
    values_.clear();
    std::string aside = backend_->setAside();
    Log::error("Preferences at " + backend_->describe() + " could not be read (" + problem +
               "); kept aside as " + aside + " and started empty.");
}

// Each value is wrapped in an object naming its kind, such as {"float": 0.5}, because a bare JSON
// number would not tell load() whether it was an integer or a float.
std::string PreferenceStore::serialize() const {
    json values = json::object();
    for (const auto& [key, v] : values_) {
        if (auto* i = std::get_if<std::int32_t>(&v)) values[key] = {{"int", *i}};
        else if (auto* f = std::get_if<float>(&v)) values[key] = {{"float", *f}};
        else values[key] = {{"string", std::get<std::string>(v)}};
    }
    json doc = {{"format", kFormat}, {"version", 1}, {"values", values}};
    return doc.dump(2) + "\n";
}

void PreferenceStore::save() {
    if (!dirty_) return;
    if (backend_->write(serialize())) {
        // Cleared only after a successful write, so a failed one leaves the changes pending for
        // the next call.
        dirty_ = false;
        if (writeFailing_) Log::info("Preferences are written to " + backend_->describe() + " again.");
        writeFailing_ = false;
        return;
    }
    // Still dirty: every later frame tries again, but says so only once.
    if (!writeFailing_)
        Log::error("Preferences could not be written to " + backend_->describe() +
                   "; the game keeps them and tries again every frame. Check that the folder can be written.");
    // Remembers the failure between calls: three failed saves followed by a good one log one error
    // and one "again" line.
    writeFailing_ = true;
}

std::int32_t PreferenceStore::getInt(std::string_view key, std::int32_t defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    auto* v = std::get_if<std::int32_t>(&it->second);
    return v ? *v : defaultValue;
}

float PreferenceStore::getFloat(std::string_view key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    auto* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

std::string PreferenceStore::getString(std::string_view key, std::string_view defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(defaultValue);
    auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(defaultValue);
}

// Variants compare by kind and then by value. Setting the same integer twice leaves the store
// clean, while replacing integer 1 with float 1.0 counts as a change and switches the key's kind.
void PreferenceStore::set(std::string_view key, Value v) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second == v) return;
    if (it == values_.end()) values_.emplace(std::string(key), std::move(v));
    else it->second = std::move(v);
    dirty_ = true;
}

void PreferenceStore::setInt(std::string_view key, std::int32_t value) { set(key, value); }
void PreferenceStore::setFloat(std::string_view key, float value) { set(key, value); }
void PreferenceStore::setString(std::string_view key, std::string_view value) {
    set(key, std::string(value));
}

bool PreferenceStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void PreferenceStore::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    // Deleting an absent key changes nothing, so it must not cause a write.
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}

void PreferenceStore::deleteAll() {
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
}

PreferenceStore& Prefs::store() { return Engine::current().preferences(); }
std::int32_t Prefs::getInt(std::string_view k, std::int32_t d) { return store().getInt(k, d); }
float Prefs::getFloat(std::string_view k, float d) { return store().getFloat(k, d); }
std::string Prefs::getString(std::string_view k, std::string_view d) { return store().getString(k, d); }
void Prefs::setInt(std::string_view k, std::int32_t v) { store().setInt(k, v); }
void Prefs::setFloat(std::string_view k, float v) { store().setFloat(k, v); }
void Prefs::setString(std::string_view k, std::string_view v) { store().setString(k, v); }
bool Prefs::hasKey(std::string_view k) { return store().hasKey(k); }
void Prefs::deleteKey(std::string_view k) { store().deleteKey(k); }
void Prefs::deleteAll() { store().deleteAll(); }
void Prefs::save() { store().save(); }

}  // namespace engine
