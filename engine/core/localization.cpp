/*
 * Loads the list of shipped languages and their line tables, and turns a line reference into the
 * text to show. start() picks a code from the preferences or the locale and hands it to
 * setLanguage(), which swaps the table, raises the revision and then calls the listeners. text()
 * reads the current table and falls back to the source written in the reference, so a missing
 * table or line still shows something. The static Lines functions forward to the current engine's
 * Localization, or work from the source alone when there is no engine.
 */
#include "engine/core/localization.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "engine/core/assert.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace engine {

namespace {
constexpr const char* kIndexFile = "Languages/languages.json";

std::string tableFile(const std::string& code) { return "Languages/" + code + ".json"; }
}  // namespace

Localization::Localization(Engine& engine) : EngineSystem(FramePhase::EndOfFrame), engine_(engine) {
    ResourceStore& store = engine_.resources();
    if (auto text = store.readFile(kIndexFile)) {
        // Parsing without exceptions gives a discarded value for malformed JSON; that is no
        // object, so it ends in the warning below. An absent file gives no warning here.
        nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
        const nlohmann::json* list = j.is_object() && j.contains("languages") ? &j["languages"] : nullptr;
        if (list && list->is_array()) {
            for (std::size_t i = 0; i < list->size(); ++i) {
                const auto& e = (*list)[i];
                if (e.is_object() && e.value("code", "").size() && e.value("name", "").size())
                    languages_.push_back({e["code"].get<std::string>(), e["name"].get<std::string>()});
                else
                    Log::warning(store.displayName(kIndexFile) + ": /languages/" + std::to_string(i) +
                                 ": expected {\"code\": ..., \"name\": ...}; left out");
            }
        } else {
            Log::warning(store.displayName(kIndexFile) + ": expected {\"languages\": [...]}; only English is offered");
        }
    }
    // After this English is in the list whatever the index held, so the fallback code from
    // languageForLocale() is one that setLanguage() accepts.
    if (!ships(kSource)) languages_.insert(languages_.begin(), {kSource, "English"});
    english_ = loadTable(kSource);
    table_ = english_;
}

bool Localization::ships(std::string_view code) const {
    return std::any_of(languages_.begin(), languages_.end(), [&](const LanguageInfo& l) { return l.code == code; });
}

// An empty table is a valid result: text() then finds no id and shows each line's source. A
// missing English table is passed over quietly, since English is shown from the source anyway.
LineTable Localization::loadTable(const std::string& code) const {
    ResourceStore& store = engine_.resources();
    auto text = store.readFile(tableFile(code));
    if (!text) {
        if (code != kSource) Log::warning(store.displayName(tableFile(code)) + ": missing; texts show in English");
        return {};
    }
    std::vector<std::string> problems;
    LineTable table = parseLineTable(*text, store.displayName(tableFile(code)), &problems);
    for (const auto& p : problems) Log::warning(p);
    return table;
}

std::string Localization::languageForLocale(std::string_view locale) const {
    // "es_ES.UTF-8", "es-419", "ES": the letters before the first separator.
    std::string lang;
    // "es_ES.UTF-8" stops at the underscore and gives "es"; "C" gives "c", which falls back to
    // English unless it is listed. The casts matter because isalpha and tolower are undefined for
    // negative char values.
    for (char c : locale) {
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        lang.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return !lang.empty() && ships(lang) ? lang : std::string(kSource);
}

void Localization::start(std::string_view systemLocale) {
    PreferenceStore& prefs = engine_.preferences();
    if (prefs.hasKey(kPreferenceKey)) {
        std::string stored = prefs.getString(kPreferenceKey);
        if (ships(stored)) {
            // The value was just read from the preferences, so it need not be stored again.
            setLanguage(stored, false);
            return;
        }
        Log::warning("Preference \"" + std::string(kPreferenceKey) + "\": \"" + stored +
                     "\" is not a shipped language; the device's language is taken instead");
    }
    std::string code = languageForLocale(systemLocale);
    Log::info("Language " + code + ", from the device locale \"" + std::string(systemLocale) + "\"");
    setLanguage(code, true);
}

bool Localization::setLanguage(std::string_view code, bool keep) {
    if (code != kPseudo && !ships(code)) {
        Log::warning("No language \"" + std::string(code) + "\"; the game stays in " + language_);
        return false;
    }
    // Stored before the test for an unchanged language: on a first start with an English locale,
    // language_ is already "en", and the choice would otherwise not be recorded. The
    // pseudo-language is not stored even when `keep` is set.
    if (keep && code != kPseudo) engine_.preferences().setString(kPreferenceKey, code);
    if (code == language_) return true;
    // Language, table and revision all change before the first listener runs, so a listener that
    // asks for text gets the new language.
    language_ = std::string(code);
    table_ = code == kPseudo ? LineTable{} : loadTable(language_);
    ++revision_;
    // A listener may add or remove listeners: walk a copy of the ids.
    std::vector<ListenerId> ids;
    for (const auto& e : listeners_) ids.push_back(e.id);
    for (ListenerId id : ids) {
        // Each id is looked up again because an earlier listener may have removed it. One added
        // during the walk is not in the copied ids and waits for the next change.
        auto it = std::find_if(listeners_.begin(), listeners_.end(), [id](const Entry& e) { return e.id == id; });
        if (it != listeners_.end() && it->listener) {
            // A copy is called, because a listener that removes itself would otherwise destroy the
            // function while it runs.
            auto call = it->listener;
            call();
        }
    }
    return true;
}

std::string Localization::text(const LineRef& line) const {
    std::string out;
    text(line, out);
    return out;
}

void Localization::text(const LineRef& line, std::string& out) const {
    // The content's own text is the English; its table is for the tools.
    if (line.id.empty() || language_ == kSource) return fillPlaceholders(line.source, line.args, out);
    if (language_ == kPseudo) return fillPlaceholders(pseudoText(line.source), line.args, out);
    auto it = table_.find(line.id);
    // An empty translation counts as missing, so an unfinished table entry shows the source rather
    // than a blank label.
    const std::string& shown = it != table_.end() && !it->second.empty() ? it->second : line.source;
    fillPlaceholders(shown, line.args, out);
}

// Walks the English table on each call and needs an exact match. Without an English table, the
// answer is empty for every source.
std::string Localization::idOf(std::string_view source) const {
    for (const auto& [id, text] : english_)
        if (text == source) return id;
    return {};
}

Localization::ListenerId Localization::addListener(std::function<void()> listener) {
    ENGINE_ASSERT(listener != nullptr, "Localization::addListener() needs a function");
    listeners_.push_back({next_, std::move(listener)});
    // Ids count up from 1 and are not reused, so removing an old id a second time cannot hit a
    // newer listener.
    return next_++;
}

void Localization::removeListener(ListenerId id) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [id](const Entry& e) { return e.id == id; }),
                     listeners_.end());
}

std::string Lines::text(const LineRef& line) {
    std::string out;
    text(line, out);
    return out;
}

void Lines::text(const LineRef& line, std::string& out) {
    Engine* e = Engine::currentOrNull();
    if (e) e->system<Localization>().text(line, out);
    else fillPlaceholders(line.source, line.args, out);
}

LineRef Lines::of(std::string_view source) {
    Engine* e = Engine::currentOrNull();
    return {e ? e->system<Localization>().idOf(source) : std::string(), std::string(source), {}};
}

std::uint64_t Lines::revision() {
    Engine* e = Engine::currentOrNull();
    // 0 is also the revision of a Localization whose language has not changed yet.
    return e ? e->system<Localization>().revision() : 0;
}

std::string Lines::language() {
    Engine* e = Engine::currentOrNull();
    return e ? e->system<Localization>().language() : std::string(Localization::kSource);
}

}  // namespace engine
