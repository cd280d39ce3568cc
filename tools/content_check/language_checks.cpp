/*
 * Gathers the texts a player reads, from the templates and from the table of code lines, into one
 * map from line id to source text, then holds each listed language's table against it. The map
 * must be complete before the first table is read, because an entry whose id is not in it is
 * reported as left over. Characters are tested against the loaded fonts along the way, and files
 * in the Languages folder that no step accounts for are reported last.
 */
#include "tools/content_check/language_checks.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "engine/content/json_io.h"
#include "engine/content/resources.h"
#include "engine/content/scene_loader.h"
#include "engine/content/template.h"
#include "engine/core/engine.h"
#include "engine/render/font.h"
#include "engine/text/localization.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The fields whose text a player reads; each has its id in "<field>_line".
constexpr const char* kTextFields[] = {"text", "choiceText", "speakerDialogue", "speakerName", "miniGame_msg"};
constexpr const char* kCodeLines = "Languages/code_lines.json";
constexpr const char* kIndex = "Languages/languages.json";

// The first use of a line id. Later uses are compared with its text, and messages quote its place.
struct Source {
    std::string text;
    std::string at;  // file: pointer
};

// True for a text with a letter or with a byte whose high bit is set, which in UTF-8 belongs to a
// character outside ASCII. "12", "..." and an empty text give false and need no line id; "é" gives
// true.
bool readByPlayer(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        return std::isalpha(static_cast<unsigned char>(c)) || (static_cast<unsigned char>(c) & 0x80);
    });
}

// Tests every object for the text fields, at any depth and without knowing its record type. The
// pointer grows with each step down: key "choices" and then index 2 add "/choices/2".
void collectLines(const Json& j, const std::string& file, const std::string& pointer,
                  std::map<std::string, Source>& lines, std::vector<std::string>& problems) {
    if (j.is_object()) {
        for (const char* field : kTextFields) {
            auto it = j.find(field);
            if (it == j.end() || !it->is_string() || !readByPlayer(it->get<std::string>())) continue;
            std::string text = it->get<std::string>();
            std::string at = file + ": " + pointer + "/" + field;
            auto id = j.find(std::string(field) + "_line");
            // A missing id, an empty one and one that is not a string are treated alike. The text
            // then stays out of `lines`, so no language table is asked for it.
            if (id == j.end() || !id->is_string() || id->get<std::string>().empty()) {
                problems.push_back(at + ": the text \"" + text + "\" has no line id beside it (" + field +
                                   "_line; tools/lines/lines.py assign gives one)");
                continue;
            }
            // emplace leaves an existing entry alone, so `known` is the first use of the id. The
            // same text may come again under that id; only a different one is a problem.
            auto [known, added] = lines.emplace(id->get<std::string>(), Source{text, at});
            if (!added && known->second.text != text)
                problems.push_back(at + "_line: the line " + known->first + " is \"" + known->second.text + "\" at " +
                                   known->second.at + ", here \"" + text + "\"; one id stands for one text");
        }
        // The text fields handled above are visited again here, but a string matches neither
        // branch and ends the recursion.
        for (auto it = j.begin(); it != j.end(); ++it)
            collectLines(it.value(), file, pointer + "/" + it.key(), lines, problems);
    } else if (j.is_array()) {
        for (std::size_t i = 0; i < j.size(); ++i)
            collectLines(j[i], file, pointer + "/" + std::to_string(i), lines, problems);
    }
}

// Each component's pointer is the starting prefix, so places in messages count from the top of the
// file and not from the component.
void collectLines(const TemplateNode& node, const std::string& file, std::map<std::string, Source>& lines,
                  std::vector<std::string>& problems) {
    for (const auto& c : node.components) collectLines(c.fields, file, c.pointer, lines, problems);
    for (const auto& child : node.children) collectLines(child, file, lines, problems);
}

// Pads to at least four hex digits, so é reads U+00E9. The longest result, eight digits with the
// prefix and the terminator, takes 11 of the 16 bytes.
std::string codePointName(char32_t c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
    return buf;
}

std::string utf8Of(char32_t c) {
    std::string out;
    if (c < 0x80)
        out.push_back(static_cast<char>(c));
    else if (c < 0x800)
        out += {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
    else
        out += {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                static_cast<char>(0x80 | (c & 0x3F))};
    return out;
}

struct NamedFont {
    std::string name;  // "Fonts/DejaVuSans"
    std::shared_ptr<const Font> font;
};

// Looks at files directly in Fonts, not in folders below it. A missing folder sets ec and gives an
// empty list, and the character check then has nothing to compare with. A font that does not load
// is left out without a word, since checkContent loads the same file and reports it.
std::vector<NamedFont> contentFonts(Engine& engine) {
    std::vector<NamedFont> fonts;
    std::error_code ec;
    fs::path folder = fs::path(engine.contentDir()) / "Fonts";
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (entry.path().extension() != ".ttf") continue;
        std::string path = "Fonts/" + entry.path().stem().string();
        auto attempt = engine.resources().tryLoad(typeid(Font), path);
        if (attempt.asset) fonts.push_back({path, std::static_pointer_cast<const Font>(attempt.asset)});
    }
    // Directory order differs between machines; sorting keeps the order of the messages the same.
    std::sort(fonts.begin(), fonts.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return fonts;
}

}  // namespace

std::vector<std::string> checkedLanguages(Engine& engine) {
    std::vector<std::string> out;
    for (const auto& l : engine.system<Localization>().languages()) out.push_back(l.code);
    out.push_back(Localization::kPseudo);
    return out;
}

// Problems go into `report`, but its file count is left to the caller, which adds the returned
// number.
int checkLanguages(Engine& engine, const std::vector<LoadedTemplate>& templates, ContentReport& report) {
    ResourceStore& store = engine.resources();
    auto problem = [&](const std::string& text) { report.problems.push_back(text); };
    int files = 0;

    // The lines of the content: of every template but a developer scene outside the build.
    const auto& build = engine.scenes().buildList();
    std::map<std::string, Source> lines;
    for (const LoadedTemplate& t : templates) {
        if (t.tpl->isScene() && std::find(build.begin(), build.end(), t.path) == build.end()) continue;
        for (const auto& root : t.tpl->roots())
            collectLines(root, store.displayName(t.path + ".json"), lines, report.problems);
    }
    // This table is optional, and its absence is not a problem. Where it shares an id with a
    // template, emplace keeps the template's entry.
    if (auto text = store.readFile(kCodeLines)) {
        ++files;
        for (const auto& [id, source] : parseLineTable(*text, store.displayName(kCodeLines), &report.problems))
            lines.emplace(id, Source{source, store.displayName(kCodeLines) + ": /" + id});
    }

    Localization& localization = engine.system<Localization>();
    // Files that may lie in Languages. Each listed language adds its own table, present or not,
    // and the last loop reports what is not in this set.
    std::set<std::string> known = {kCodeLines, kIndex};
    // Content without languages of its own is shown as written.
    auto index = store.readFile(kIndex);
    if (!index) return files;
    ++files;
    // Called for the problems it adds; the languages looped over below come from the Localization
    // system.
    parseLanguageIndex(*index, store.displayName(kIndex), &report.problems);
    std::vector<NamedFont> fonts = contentFonts(engine);
    // Keyed by font and code point, so a character missing from a font is told once, at the first
    // text that has it. Missing from two fonts, it gives two lines.
    std::set<std::string> toldCharacters;
    auto checkCharacters = [&](const std::string& text, const std::string& at) {
        for (char32_t c : codePointsOf(text)) {
            if (c < 0x20) continue;  // line breaks and tabs draw nothing
            for (const NamedFont& f : fonts)
                if (!f.font->hasGlyph(c) && toldCharacters.insert(f.name + codePointName(c)).second)
                    problem(at + ": the character '" + utf8Of(c) + "' (" + codePointName(c) + ") is not in " + f.name +
                            ".ttf; change the text or add a font that has it");
        }
    };

    for (const LanguageInfo& language : localization.languages()) {
        std::string rel = "Languages/" + language.code + ".json";
        known.insert(rel);
        std::string file = store.displayName(rel);
        auto text = store.readFile(rel);
        if (!text) {
            problem(file + ": missing; " + store.displayName(kIndex) + " lists " + language.code);
            continue;
        }
        ++files;
        LineTable table = parseLineTable(*text, file, &report.problems);
        for (const auto& [id, source] : lines) {
            auto it = table.find(id);
            if (it == table.end()) {
                problem(file + ": no entry for the line " + id + " (\"" + source.text + "\", " + source.at + ")");
                continue;
            }
            const std::string& shown = it->second;
            if (shown.empty()) {
                problem(file + ": /" + id + ": empty; it needs the text of \"" + source.text + "\"");
                continue;
            }
            // There is no `continue` after this problem: an entry that differs from the content
            // still has its placeholders and characters tested.
            if (language.code == Localization::kSource && shown != source.text)
                problem(file + ": /" + id + ": \"" + shown + "\", but the content says \"" + source.text + "\" (" +
                        source.at + "); tools/lines/lines.py english writes the table again");
            if (placeholdersOf(shown) != placeholdersOf(source.text)) {
                std::string want;
                for (const auto& p : placeholdersOf(source.text)) want += (want.empty() ? "" : " ") + p;
                problem(file + ": /" + id + ": \"" + shown + "\" does not keep the placeholders and tags of \"" +
                        source.text + "\" (" + (want.empty() ? "none" : want) + ")");
            }
            checkCharacters(shown, file + ": /" + id);
        }
        // Which lines the scenes use is known only from a build list that reads.
        if (engine.buildSettingsProblem().empty())
            for (const auto& [id, shown] : table)
                if (!lines.count(id))
                    problem(file + ": /" + id + ": no text of the content has this line id; remove the entry");
    }
    // No table holds the pseudo-language, so its texts are made from the source here, and the
    // message names the place of the source.
    for (const auto& [id, source] : lines)
        checkCharacters(pseudoText(source.text), "the pseudo-language of " + source.at);

    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(fs::path(engine.contentDir()) / "Languages", ec)) {
        std::string rel = "Languages/" + entry.path().filename().string();
        if (!known.count(rel)) {
            // Neither the walk in checkContent nor the loops above have counted this file.
            ++files;
            problem(store.displayName(rel) + ": not the table of a language " + store.displayName(kIndex) + " lists");
        }
    }
    return files;
}
