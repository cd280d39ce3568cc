#pragma once
// Line texts: what a language table holds for one line id, and the small
// text operations the localisation layer and the content checker share.
//
// A text may carry placeholders, "{0}", "{1}", ..., filled in by the code that
// shows it, and markup tags such as "<b>" and "</b>". A translation keeps the
// same placeholders and tags as its English source, in any order.

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A text to show by its line id: `source` is the English text written next
// to the id in the content; `args` fill its placeholders.
struct LineRef {
    std::string id;
    std::string source;
    std::vector<std::string> args;
    bool empty() const { return id.empty(); }
    bool operator==(const LineRef&) const = default;
};

// One language: line id -> text.
using LineTable = std::map<std::string, std::string, std::less<>>;

// Reads a table file's text (one JSON object of strings). Entries that are
// not strings are left out with a problem each, naming `file` and the entry.
LineTable parseLineTable(std::string_view json, const std::string& file, std::vector<std::string>* problems);

// The placeholders and tags of a text, sorted: {"</b>", "<b>", "{0}"}.
std::vector<std::string> placeholdersOf(std::string_view text);

// Fills "{N}" with args[N]; a placeholder without an argument stays as it is.
std::string fillPlaceholders(std::string_view text, const std::vector<std::string>& args);
// The same into `out`, keeping its room.
void fillPlaceholders(std::string_view text, const std::vector<std::string>& args, std::string& out);

// The authors' pseudo-language: every letter accented, about 40 % longer,
// bracketed, placeholders and tags untouched: "Hello world" -> "[Ĥéļļö ŵöŕļð ~~~~]".
std::string pseudoText(std::string_view text);

// The code points of a UTF-8 text; invalid bytes read as U+FFFD.
std::u32string codePointsOf(std::string_view text);

}  // namespace engine
