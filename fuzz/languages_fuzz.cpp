// The language files: the input up to its first NUL byte is the list of
// languages (Languages/languages.json), what follows it the table of English
// and of Spanish (the shipped ones when there is no NUL). Read as at start,
// then every listed language shown: nothing may escape, and what is offered
// must be usable.

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/content/resources.h"
#include "engine/text/localization.h"
#include "fuzz/fuzz_engine.h"

namespace {

std::string shipped(const std::string& file) {
    std::ifstream in(std::string(PL_FUZZ_CONTENT_DIR) + "/" + file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool usableCode(const std::string& code) {
    if (code.empty()) return false;
    for (char c : code)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string english = shipped("Languages/en.json");
    static const std::string spanish = shipped("Languages/es.json");
    engine::Engine& e = fuzz::sharedEngine();
    const std::string input = fuzz::text(data, size);
    const std::size_t nul = input.find('\0');
    const std::string index = input.substr(0, nul);
    const bool tables = nul != std::string::npos;
    // The same two files every time, so that memory stays as it is over a run.
    e.resources().addFile("Languages/languages.json", index);
    e.resources().addFile("Languages/en.json", tables ? input.substr(nul + 1) : english);
    e.resources().addFile("Languages/es.json", tables ? input.substr(nul + 1) : spanish);

    std::vector<std::string> problems;
    for (const auto& l : engine::parseLanguageIndex(input, "languages.json", &problems))
        if (!usableCode(l.code) || l.name.empty()) std::abort();
    engine::parseLineTable(input, "table.json", &problems);

    engine::Localization localization(e);
    bool english_offered = false;
    for (const auto& l : localization.languages()) {
        if (!usableCode(l.code) || l.name.empty()) std::abort();
        english_offered = english_offered || l.code == engine::Localization::kSource;
    }
    if (!english_offered) std::abort();
    const engine::LineRef line{"complete.level", "Level {0}", {"4"}};
    for (const auto& l : localization.languages()) {
        if (!localization.setLanguage(l.code, false)) std::abort();
        static_cast<void>(localization.text(line));
    }
    localization.setLanguage(engine::Localization::kPseudo, false);
    static_cast<void>(localization.text(line));
    return 0;
}
