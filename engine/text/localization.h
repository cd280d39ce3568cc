#pragma once
// The languages of the game: which one is shown, and the text of a line id in
// it. The shipped languages are listed in content/Languages/languages.json;
// each has a table, content/Languages/<code>.json (line id -> text). The
// authors' pseudo-language "pseudo" is made from the English sources.
//
//     engine.system<engine::Localization>().start(platform.locale());
//     std::string shown = engine::Lines::text({"settings.title", "Settings"});
//
// English shows the text the content writes next to the id; a line missing
// from the table of another language falls back to it too. The player's choice is kept under the preference key
// "Language"; the first start takes it from the device's locale. A change
// applies to every label bound to a line at once (they read the new text
// when they are next asked for it) and is told to the listeners, for the
// texts that code builds bit by bit (the typewriter).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/text/line_text.h"

namespace engine {

struct LanguageInfo {
    std::string code;  // "en", "es"
    std::string name;  // as its speakers write it: "Español"
};

// Reads the list of shipped languages (the text of languages.json):
// {"languages": [{"code": "es", "name": "Español"}, ...]}. An entry that is
// not that, or repeats a code, is left out with a problem naming `file` and
// its place; a file that is not that list at all gives none.
std::vector<LanguageInfo> parseLanguageIndex(std::string_view json, const std::string& file,
                                             std::vector<std::string>* problems);

class Localization final : public EngineSystem {
  public:
    static constexpr const char* kPreferenceKey = "Language";
    static constexpr const char* kPseudo = "pseudo";
    static constexpr const char* kSource = "en";  // the language the content is written in

    explicit Localization(Engine& engine);

    // The shipped languages, in the order the settings offer them.
    const std::vector<LanguageInfo>& languages() const { return languages_; }
    // The shipped language for a locale ("es_ES.UTF-8", "es-419", "de-DE"):
    // its language part if shipped, else English.
    std::string languageForLocale(std::string_view locale) const;

    // At start-up: the stored language if it is a shipped one; otherwise
    // (the first start, or a stored value no longer shipped) the locale's,
    // which is then stored.
    void start(std::string_view systemLocale);
    // Shows `code` ("pseudo" too) from now on; kept in the preferences when
    // `keep`. Unknown: a log line, nothing changes, false.
    bool setLanguage(std::string_view code, bool keep = true);
    const std::string& language() const { return language_; }

    std::string text(const LineRef& line) const;
    // The same into `out`, keeping its room (a label's text redone).
    void text(const LineRef& line, std::string& out) const;
    // The line id the content gives an English text (the first, by id, when
    // several share it), or empty.
    std::string idOf(std::string_view source) const;
    // Grows by one at every change of language.
    std::uint64_t revision() const { return revision_; }

    using ListenerId = std::uint64_t;
    ListenerId addListener(std::function<void()> listener);
    void removeListener(ListenerId id);

    void step() override {}

  private:
    bool ships(std::string_view code) const;
    LineTable loadTable(const std::string& code) const;

    Engine& engine_;
    std::vector<LanguageInfo> languages_;
    std::string language_ = kSource;
    LineTable table_;    // of language_ (empty for pseudo)
    LineTable english_;  // for idOf
    std::uint64_t revision_ = 0;
    struct Entry {
        ListenerId id;
        std::function<void()> listener;
    };
    std::vector<Entry> listeners_;
    ListenerId next_ = 1;
};

// The current engine's localisation; outside an engine, texts are their sources.
class Lines {
  public:
    static std::string text(const LineRef& line);
    static void text(const LineRef& line, std::string& out);
    // The line bound to an English text the content gives an id to; a text
    // without one comes back as its own source, with no id.
    static LineRef of(std::string_view source);
    static std::uint64_t revision();
    static std::string language();
};

}  // namespace engine
