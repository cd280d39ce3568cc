/*
 * Keeps preferences as typed values in memory and stores them as one JSON text through a backend.
 * The constructor loads; setters change values_ and raise dirty_; the save methods pass through
 * write(), which serializes and hands the text on when dirty_ is set. A failure that a background
 * backend reports later raises dirty_ again, so the values are written once more. readFailed_
 * blocks writing for a store whose text could not be read. Prefs forwards its calls to the store
 * of the current engine.
 */
#include "engine/storage/preferences.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "engine/content/content_error.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/storage/detail/preference_salvage.h"
#include "engine/storage/safe_file.h"

namespace engine {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
constexpr const char* kFormat = "portlumen-preferences";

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

StoredText FilePreferenceBackend::read() {
    // Left by a run killed while it wrote.
    removeStaleTemporaries(fs::path(path_).has_parent_path() ? fs::path(path_).parent_path().string() : ".");
    FileRead file = readRegularFile(path_, kMaxFileBytes);
    // Only a file that is not there means "nothing stored yet".
    if (file.state == FileRead::State::Missing) return StoredText::missing();
    if (file.state == FileRead::State::Refused) return StoredText::unreadable(file.error);
    return StoredText::found(std::move(file.bytes));
}

bool FilePreferenceBackend::write(const std::string& text) {
    std::error_code ec;
    fs::path target(path_);
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    // A temporary file of this process's own: two games on one folder never
    // write into each other's, and a link planted there is never followed.
    std::string error;
    return replaceFile(path_, text, true, error);
}

std::string FilePreferenceBackend::setAside() {
    std::string aside = path_ + ".unreadable-" + timestamp();
    std::error_code ec;
    // Two files set aside within the same second would share a name, so a number is added, "-1",
    // then "-2", until the name is free.
    for (int n = 1; fileKind(aside) != FileKind::Missing; ++n)
        aside = path_ + ".unreadable-" + timestamp() + "-" + std::to_string(n);
    // Both names lie in the same folder. On failure the returned text is a message in brackets,
    // which load() logs in place of a path.
    fs::rename(path_, aside, ec);
    return ec ? std::string("(could not move it: ") + ec.message() + ")" : aside;
}

MemoryPreferenceBackend::MemoryPreferenceBackend(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}

bool MemoryPreferenceBackend::write(const std::string& text) {
    shared_->text = text;
    return true;
}

std::string MemoryPreferenceBackend::setAside() {
    shared_->setAsideText = shared_->text;
    shared_->text.reset();
    return "memory (set aside)";
}

PreferenceStore::PreferenceStore(std::unique_ptr<PreferenceBackend> backend) : backend_(std::move(backend)) {
    load();
}

PreferenceStore::~PreferenceStore() {
    save();
}

void PreferenceStore::load() {
    StoredText stored = backend_->read();
    if (stored.state == StoredText::State::Missing) return;
    if (stored.state == StoredText::State::Unreadable) {
        // write() returns early from now on, so an empty store cannot overwrite a file that may
        // still be whole. Setters keep working in memory.
        readFailed_ = true;
        Log::error("Preferences at " + backend_->describe() + " could not be read (" + stored.error +
                   "); the file is left as it is and this session's changes are not kept.");
        return;
    }
    std::string problem;
    json doc;
    try {
        doc = parseJson(stored.text);
    } catch (const ContentError& e) {
        problem = e.what();
        // Damage inside entries costs only those entries.
        if (auto salvaged = detail::salvagePreferences(stored.text)) {
            problem.clear();
            doc = std::move(salvaged->doc);
            constexpr std::size_t kNamed = 20;  // a file damaged all through is not listed entry by entry
            for (std::size_t i = 0; i < salvaged->dropped.size() && i < kNamed; ++i)
                Log::warning("Preferences at " + backend_->describe() + ": " + salvaged->dropped[i] +
                             "; it is left out and reads as the default.");
            if (salvaged->dropped.size() > kNamed)
                Log::warning("Preferences at " + backend_->describe() + ": " +
                             std::to_string(salvaged->dropped.size() - kNamed) +
                             " more entries cannot be read; they are left out and read as the default.");
        }
    }
    // The test on problem comes first because doc is still null after a failed parse. contains()
    // is asked before [] because operator[] on a non-const object would add a missing key as null.
    if (problem.empty() && (!doc.is_object() || !doc.contains("format") || doc["format"] != kFormat ||
                            !doc.contains("values") || !doc["values"].is_object()))
        problem = "it is not a preference file";
    if (!problem.empty()) {
        std::string aside = backend_->setAside();
        Log::error("Preferences at " + backend_->describe() + " could not be read (" + problem + "); kept aside as " +
                   aside + " and started empty.");
        return;
    }
    // A missing version becomes null, which fails both number checks below and ends in the
    // warning, shown as "null".
    const json& version = doc.contains("version") ? doc["version"] : json();
    if (version.is_number_unsigned() && version.get<std::uint64_t>() > static_cast<std::uint64_t>(kVersion)) {
        // Clamped to fit an int: 5000000000 becomes 2147483647. serialize() writes this number
        // back, so a newer file keeps its higher version mark.
        storedVersion_ = static_cast<int>(std::min<std::uint64_t>(version.get<std::uint64_t>(), INT32_MAX));
        Log::info("Preferences at " + backend_->describe() + " were written by a newer version (" +
                  std::to_string(storedVersion_) + "); what this one does not know is kept as it is.");
    } else if (!(version.is_number_unsigned() && version.get<std::uint64_t>() == kVersion)) {
        Log::warning("Preferences at " + backend_->describe() + ": /version: expected " + std::to_string(kVersion) +
                     ", found " + version.dump() + "; read as version " + std::to_string(kVersion) + ".");
    }
    for (auto& [key, entry] : doc["values"].items()) {
        std::string why;
        // An entry holds exactly one member, named after its kind, such as {"int": 5}. With two
        // members the kind would be ambiguous, so the entry is kept raw.
        if (entry.is_object() && entry.size() == 1) {
            const std::string& kind = entry.begin().key();
            const json& v = entry.begin().value();
            if (kind == "int") {
                // nlohmann::json parses whole numbers without a minus sign as unsigned and
                // negative ones as signed, so each limit is checked in its own type: 2147483648 is
                // refused, -2147483648 accepted. 3.0 is a floating number and refused too.
                if (v.is_number_unsigned() && v.get<std::uint64_t>() <= INT32_MAX)
                    values_[key] = static_cast<std::int32_t>(v.get<std::uint64_t>());
                else if (v.is_number_integer() && !v.is_number_unsigned() && v.get<std::int64_t>() >= INT32_MIN)
                    values_[key] = static_cast<std::int32_t>(v.get<std::int64_t>());
                else
                    why = "expected a whole number from " + std::to_string(INT32_MIN) + " to " +
                          std::to_string(INT32_MAX) + ", found " + v.dump();
            } else if (kind == "float") {
                double d = v.is_number() ? v.get<double>() : 0;
                // Checked as a double before narrowing, since casting a value beyond float's range
                // is undefined: 1e39 is refused. A whole number such as 2 is accepted.
                if (v.is_number() && std::isfinite(d) &&
                    std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max()))
                    values_[key] = static_cast<float>(d);
                else
                    why = "expected a finite number, found " + v.dump();
            } else if (kind == "string") {
                if (v.is_string())
                    values_[key] = v.get<std::string>();
                else
                    why = "expected a text, found " + v.dump();
            } else {
                values_[key] = Kept{entry.dump()};  // a later version's kind: not ours to judge
                continue;
            }
        } else {
            why = "expected {\"int\"|\"float\"|\"string\": value}, found " + entry.dump();
        }
        if (why.empty()) continue;
        // The raw JSON lets serialize() write the entry back with the same content, until a setter
        // or a delete replaces it.
        values_[key] = Kept{entry.dump()};
        Log::warning("Preferences at " + backend_->describe() + ": the entry '" + key + "' cannot be read (" + why +
                     "); it is kept as it is and reads as the default.");
    }
}

std::string PreferenceStore::serialize() const {
    json values = json::object();
    for (const auto& [key, v] : values_) {
        // The inner braces form a pair, so the value becomes an object such as {"int": 5}, the
        // shape load() expects. A float goes out as a double and narrows back to the same float:
        // 0.1f is written as 0.10000000149011612.
        if (auto* i = std::get_if<std::int32_t>(&v))
            values[key] = {{"int", *i}};
        else if (auto* f = std::get_if<float>(&v))
            values[key] = {{"float", *f}};
        else if (auto* s = std::get_if<std::string>(&v))
            values[key] = {{"string", *s}};
        else
            values[key] = parseJson(std::get<Kept>(v).json);
    }
    json doc = {{"format", kFormat}, {"version", storedVersion_}, {"values", values}};
    return doc.dump(2) + "\n";
}

void PreferenceStore::saveIfDue(double now) {
    // Asked before the dirty_ test, because a failed background write sets dirty_ again and can
    // make this call due.
    takeBackgroundFailure();
    if (!dirty_ || now < lastWrite_ + kWriteInterval) return;
    // Set before the outcome is known, so a failing write is also retried once per interval rather
    // than on each call.
    lastWrite_ = now;
    write(false);
}

void PreferenceStore::save() {
    // Waiting first brings out the failure of an earlier write, which sets dirty_ again, and
    // write(true) then sends the values anew. In another order that failure could be missed and
    // the write skipped.
    backend_->finishWrites();
    takeBackgroundFailure();
    write(true);
}

void PreferenceStore::saveInBackground() {
    takeBackgroundFailure();
    write(false);
}

void PreferenceStore::write(bool wait) {
    if (!dirty_ || readFailed_) return;
    bool ok = backend_->write(serialize());
    if (ok && wait) {
        backend_->finishWrites();
        ok = !backend_->backgroundWriteFailed();
    }
    if (ok) {
        // Cleared at hand-over, not at completion, so a change made while the text is still being
        // written raises it again and is not lost.
        dirty_ = false;
        // Handed to a background writer is not yet written: only a write
        // seen through tells that the trouble is over.
        if (wait || !backend_->writesInBackground()) {
            if (writeFailing_) Log::info("Preferences are written to " + backend_->describe() + " again.");
            writeFailing_ = false;
        }
        return;
    }
    reportFailure();
}

void PreferenceStore::takeBackgroundFailure() {
    if (!backend_->backgroundWriteFailed()) return;
    // write() already counted the failed text as saved; this undoes that, so the current values go
    // out at the next save.
    dirty_ = true;
    reportFailure();
}

void PreferenceStore::reportFailure() {
    // Still dirty: tried again later, but said only once.
    if (!writeFailing_)
        Log::error("Preferences could not be written to " + backend_->describe() +
                   "; the game keeps them and tries again. Check that the folder can be written.");
    writeFailing_ = true;
}

std::int32_t PreferenceStore::getInt(std::string_view key, std::int32_t defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    // Kinds are not converted: a value stored as int gives the default through getFloat(), and a
    // Kept entry gives it through each getter, although hasKey() is true for both.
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

void PreferenceStore::set(std::string_view key, Value v) {
    auto it = values_.find(key);
    // An equal value of the same kind leaves dirty_ alone, so setting it again each frame causes
    // no write. The int 1 and the float 1 differ, as the kind is compared too.
    if (it != values_.end() && it->second == v) return;
    if (it == values_.end())
        values_.emplace(std::string(key), std::move(v));
    else
        it->second = std::move(v);
    dirty_ = true;
}

void PreferenceStore::setInt(std::string_view key, std::int32_t value) {
    set(key, value);
}
void PreferenceStore::setFloat(std::string_view key, float value) {
    // JSON has no NaN or infinity; nlohmann::json would dump them as null, which load() does not
    // accept as a float.
    if (!std::isfinite(value)) {
        Log::error("Prefs.setFloat('" + std::string(key) + "'): " + std::to_string(value) +
                   " cannot be stored (a finite number is needed); the value stays as it was.");
        return;
    }
    set(key, value);
}
void PreferenceStore::setString(std::string_view key, std::string_view value) {
    set(key, std::string(value));
}

bool PreferenceStore::hasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void PreferenceStore::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}

void PreferenceStore::deleteAll() {
    // Kept entries go too. The backend's text is not removed; the next write stores an empty
    // "values" object.
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
}

PreferenceStore& Prefs::store() {
    return Engine::current().preferences();
}
std::int32_t Prefs::getInt(std::string_view k, std::int32_t d) {
    return store().getInt(k, d);
}
float Prefs::getFloat(std::string_view k, float d) {
    return store().getFloat(k, d);
}
std::string Prefs::getString(std::string_view k, std::string_view d) {
    return store().getString(k, d);
}
void Prefs::setInt(std::string_view k, std::int32_t v) {
    store().setInt(k, v);
}
void Prefs::setFloat(std::string_view k, float v) {
    store().setFloat(k, v);
}
void Prefs::setString(std::string_view k, std::string_view v) {
    store().setString(k, v);
}
bool Prefs::hasKey(std::string_view k) {
    return store().hasKey(k);
}
void Prefs::deleteKey(std::string_view k) {
    store().deleteKey(k);
}
void Prefs::deleteAll() {
    store().deleteAll();
}
// Waits for the backend, unlike the setters, which change memory and leave the writing for later.
void Prefs::save() {
    store().save();
}

}  // namespace engine
