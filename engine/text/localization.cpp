/*
 * Chooses the language the game shows, loads its table and turns line references into text.
 * Construction reads the language index and the English table; start() then picks a language from
 * the stored preference or the device locale. From there setLanguage() is the one place that swaps
 * the table, raises the revision and tells the listeners. Lookups fall back to the English source
 * carried by the line itself, so a missing or empty translation still shows something. Lines
 * offers the same through the current engine and works from the source text alone when there is
 * none.
 */
#include "engine/text/localization.h"

#include <algorithm>
#include <cctype>

#include "engine/content/content_error.h"
#include "engine/content/resources.h"
#include "engine/core/assert.h"
#include "engine/core/log.h"
#include "engine/storage/preferences.h"

namespace engine {

namespace {
constexpr const char* kIndexFile = "Languages/languages.json";

// `code` goes into the path as it is, so the characters parseLanguageIndex() lets through decide
// which files can be named here.
std::string tableFile(const std::string& code) {
    return "Languages/" + code + ".json";
}
}  // namespace

// A bad entry is dropped and the rest are kept; a document unusable as a whole gives an empty
// list, to which the constructor adds English.
std::vector<LanguageInfo> parseLanguageIndex(std::string_view json, const std::string& file,
                                             std::vector<std::string>* problems) {
    std::vector<LanguageInfo> out;
    auto problem = [&](const std::string& text) {
        if (problems) problems->push_back(file + ": " + text);
    };
    Json doc;
    try {
        doc = parseJson(json);
    } catch (const ContentError& e) {
        problem(std::string(e.what()) + "; only English is offered");
        return out;
    }
    auto list = doc.is_object() ? doc.find("languages") : doc.end();
    if (!doc.is_object() || list == doc.end() || !list->is_array()) {
        problem("/: expected {\"languages\": [{\"code\": ..., \"name\": ...}, ...]}, found " + describeJson(doc) +
                "; only English is offered");
        return out;
    }
    JsonPath path("/languages");
    for (std::size_t i = 0; i < list->size(); ++i) {
        JsonPath::Scope at(path, i);
        const Json& e = (*list)[i];
        if (!e.is_object()) {
            problem(path.pointer() + ": expected {\"code\": ..., \"name\": ...}, found " + describeJson(e) +
                    "; left out");
            continue;
        }
        // The code names the language's table file: letters, digits, '-' and '_' only.
        auto code = e.find("code");
        auto name = e.find("name");
        const std::string* codeText =
            code != e.end() && code->is_string() ? &code->get_ref<const std::string&>() : nullptr;
        std::string why;
        // The first check rules out a null `codeText`, so the duplicate check further down may
        // dereference it. Codes are compared exactly, and the first entry with a given code wins.
        if (!codeText || codeText->empty() || !std::all_of(codeText->begin(), codeText->end(), [](char c) {
                return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
            })) {
            JsonPath::Scope field(path, "code");
            why = path.pointer() + ": expected a language code such as \"es\" (letters, digits, '-', '_'), found " +
                  (code == e.end() ? std::string("nothing") : describeJson(*code));
        } else if (name == e.end() || !name->is_string() || name->get_ref<const std::string&>().empty()) {
            JsonPath::Scope field(path, "name");
            why = path.pointer() + ": expected the language's name as its speakers write it, found " +
                  (name == e.end() ? std::string("nothing") : describeJson(*name));
        } else if (std::any_of(out.begin(), out.end(), [&](const LanguageInfo& l) { return l.code == *codeText; })) {
            JsonPath::Scope field(path, "code");
            why = path.pointer() + ": " + *codeText + " is listed already";
        }
        if (!why.empty()) {
            problem(why + "; left out");
            continue;
        }
        out.push_back({*codeText, name->get<std::string>()});
    }
    return out;
}

Localization::Localization(Engine& engine) : EngineSystem(FramePhase::EndOfFrame), engine_(engine) {
    ResourceStore& store = engine_.resources();
    if (auto text = store.readFile(kIndexFile)) {
        std::vector<std::string> problems;
        languages_ = parseLanguageIndex(*text, store.displayName(kIndexFile), &problems);
        for (const auto& p : problems) Log::warning(p);
    }
    // From here on ships(kSource) holds, so the fallback of languageForLocale() is a code that
    // setLanguage() accepts, even with no index file.
    if (!ships(kSource)) languages_.insert(languages_.begin(), {kSource, "English"});
    english_ = loadTable(kSource);
    table_ = english_;
}

bool Localization::ships(std::string_view code) const {
    return std::any_of(languages_.begin(), languages_.end(), [&](const LanguageInfo& l) { return l.code == code; });
}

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

// For "es_ES.UTF-8" the loop stops at '_' with "es". An empty locale, or "C" when no "c" is
// listed, gives kSource.
std::string Localization::languageForLocale(std::string_view locale) const {
    // "es_ES.UTF-8", "es-419", "ES": the letters before the first separator.
    std::string lang;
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
            setLanguage(stored, false);
            return;
        }
        Log::warning("Preference \"" + std::string(kPreferenceKey) + "\": \"" + stored +
                     "\" is not a shipped language; the device's language is taken instead");
    }
    std::string code = languageForLocale(systemLocale);
    Log::info("Language " + code + ", from the device locale \"" + std::string(systemLocale) + "\"");
    // The language found from the locale is stored, so the next start takes the branch above and a
    // later change of the device's language has no effect while that code ships. It also replaces
    // a stored code that is not shipped.
    setLanguage(code, true);
}

bool Localization::setLanguage(std::string_view code, bool keep) {
    if (code != kPseudo && !ships(code)) {
        Log::warning("No language \"" + std::string(code) + "\"; the game stays in " + language_);
        return false;
    }
    // Comes before the early return below, so choosing the language already shown still records
    // the choice. The pseudo-language is not stored, so a run in it leaves the next start as it
    // was.
    if (keep && code != kPseudo) engine_.preferences().setString(kPreferenceKey, code);
    if (code == language_) return true;
    language_ = std::string(code);
    table_ = code == kPseudo ? LineTable{} : loadTable(language_);
    // Raised after the table is in place and before the listeners run, so a listener that asks for
    // texts or the revision gets the new ones.
    ++revision_;
    // A listener may add or remove listeners: walk a copy of the ids.
    std::vector<ListenerId> ids;
    for (const auto& e : listeners_) ids.push_back(e.id);
    for (ListenerId id : ids) {
        // Looked up afresh for each id, as an earlier listener may have removed this one. A
        // listener added during the walk is not called for this change.
        auto it = std::find_if(listeners_.begin(), listeners_.end(), [id](const Entry& e) { return e.id == id; });
        if (it != listeners_.end() && it->listener) {
            // Called through a copy: a listener that removes itself, or adds another and so makes
            // the vector reallocate, would otherwise destroy the function while it runs.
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
    // Accents go on before the arguments go in, so names and numbers filled in stay as they are.
    if (language_ == kPseudo) return fillPlaceholders(pseudoText(line.source), line.args, out);
    auto it = table_.find(line.id);
    const std::string& shown = it != table_.end() && !it->second.empty() ? it->second : line.source;
    fillPlaceholders(shown, line.args, out);
}

// Walks the English table on each call. When two ids hold the same text, the first in key order
// wins; with no match, the empty id makes text() show the source untranslated.
std::string Localization::idOf(std::string_view source) const {
    for (const auto& [id, text] : english_)
        if (text == source) return id;
    return {};
}

// Ids count up and are not reused, so removing with an old id cannot hit a newer listener.
Localization::ListenerId Localization::addListener(std::function<void()> listener) {
    ENGINE_ASSERT(listener != nullptr, "Localization::addListener() needs a function");
    listeners_.push_back({next_, std::move(listener)});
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
    if (e)
        e->system<Localization>().text(line, out);
    else
        fillPlaceholders(line.source, line.args, out);
}

// A line made without an engine has an empty id and keeps showing its source once an engine
// exists, since the id is not looked up again.
LineRef Lines::of(std::string_view source) {
    Engine* e = Engine::currentOrNull();
    return {e ? e->system<Localization>().idOf(source) : std::string(), std::string(source), {}};
}

// Stays the same when setLanguage() is given the language already in use, so a changed number
// means that texts built earlier are out of date.
std::uint64_t Lines::revision() {
    Engine* e = Engine::currentOrNull();
    return e ? e->system<Localization>().revision() : 0;
}

std::string Lines::language() {
    Engine* e = Engine::currentOrNull();
    return e ? e->system<Localization>().language() : std::string(Localization::kSource);
}

}  // namespace engine
