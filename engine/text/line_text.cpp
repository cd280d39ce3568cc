/*
 * Scans line texts for placeholders and tags, fills or accents them, and decodes UTF-8. tokenEnd()
 * is the single definition of what counts as a token, so listing, filling and the pseudo-language
 * agree on it. Pseudo text can be made first and filled afterwards, because tokens pass through it
 * unchanged. parseLineTable() stands apart: it turns JSON into a table and reports bad entries
 * while keeping the good ones.
 */
#include "engine/text/line_text.h"

#include <algorithm>
#include <functional>

#include "engine/content/content_error.h"

namespace engine {

namespace {

// Where a placeholder "{digits}" or a tag "<...>" that starts at `i` ends
// (one past it), or `i` when none starts there.
std::size_t tokenEnd(std::string_view text, std::size_t i) {
    // For "{12}" at 0 the digits end at 3 and 4 is returned; "{}" and "{a}" are ordinary text.
    if (text[i] == '{') {
        std::size_t j = i + 1;
        while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
        return j > i + 1 && j < text.size() && text[j] == '}' ? j + 1 : i;
    }
    // A space or a second '<' before the '>' makes it plain text: "a < b > c" holds no tag.
    if (text[i] == '<') {
        std::size_t j = text.find('>', i + 1);
        if (j == std::string_view::npos || j == i + 1) return i;
        for (std::size_t k = i + 1; k < j; ++k)
            if (text[k] == '<' || text[k] == ' ') return i;
        return j + 1;
    }
    return i;
}

// Latin letters with a mark, the pseudo-language's alphabet.
constexpr const char* kAccentedLower[26] = {"á", "ƀ", "ç", "ð", "é", "ƒ", "ĝ", "ĥ", "î", "ĵ", "ķ", "ļ", "ṁ",
                                            "ñ", "ö", "þ", "ǫ", "ŕ", "š", "ţ", "û", "ṽ", "ŵ", "ẋ", "ý", "ž"};
// Indexed by the letter's distance from 'A', so the order must stay alphabetical. Each entry is a
// string because its UTF-8 form takes more than one byte.
constexpr const char* kAccentedUpper[26] = {"Å", "Ɓ", "Ç", "Ð", "É", "Ƒ", "Ĝ", "Ĥ", "Î", "Ĵ", "Ķ", "Ļ", "Ṁ",
                                            "Ñ", "Ö", "Þ", "Ǫ", "Ŕ", "Š", "Ţ", "Û", "Ṽ", "Ŵ", "Ẋ", "Ý", "Ž"};

}  // namespace

std::u32string codePointsOf(std::string_view s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // For a text ending in the bytes E2 82, E2 wants three bytes and gives one U+FFFD, then 82
        // cannot start a character and gives another. Moving on by a single byte lets decoding
        // resume at the next valid lead byte.
        if (len == 0 || i + static_cast<std::size_t>(len) > s.size()) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        char32_t cp = len == 1 ? c : len == 2 ? c & 0x1F : len == 3 ? c & 0x0F : c & 0x07;
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((b & 0xC0) != 0x80) ok = false;
            // The bytes C3 A9 give 3 from the lead, then (3 << 6) | 0x29 = 0xE9, which is é.
            cp = (cp << 6) | (b & 0x3F);
        }
        if (!ok) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(len);
    }
    return out;
}

LineTable parseLineTable(std::string_view json, const std::string& file, std::vector<std::string>* problems) {
    LineTable table;
    auto problem = [&](const std::string& text) {
        if (problems) problems->push_back(file + ": " + text);
    };
    Json j;
    try {
        j = parseJson(json);
    } catch (const ContentError& e) {
        problem(e.what());
        return table;
    }
    if (!j.is_object()) {
        problem("/: expected one JSON object, line id -> text, found " + describeJson(j));
        return table;
    }
    JsonPath path;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (!it.value().is_string()) {
            JsonPath::Scope at(path, it.key());
            problem(path.pointer() + ": expected a text, found " + describeJson(it.value()));
            continue;
        }
        table.emplace(it.key(), it.value().get<std::string>());
    }
    return table;
}

// Repeats are kept: "{0} {0}" gives two entries, so comparing two of these lists also compares how
// often each token occurs.
std::vector<std::string> placeholdersOf(std::string_view text) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::size_t end = tokenEnd(text, i);
        if (end == i) continue;
        out.emplace_back(text.substr(i, end - i));
        i = end - 1;
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::string fillPlaceholders(std::string_view text, const std::vector<std::string>& args) {
    std::string out;
    fillPlaceholders(text, args, out);
    return out;
}

void fillPlaceholders(std::string_view text, const std::vector<std::string>& args, std::string& out) {
    // A text that lives in `out` itself is read from a copy.
    const std::less<const char*> before;
    // std::less orders pointers into unrelated buffers, which the built-in < does not promise.
    // Without the copy, the clear and the appends below would overwrite the text while it is being
    // read. The copy has its own buffer, so this recurses once.
    if (!text.empty() && !before(text.data(), out.data()) && before(text.data(), out.data() + out.capacity())) {
        std::string copy(text);
        fillPlaceholders(copy, args, out);
        return;
    }
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::size_t end = text[i] == '{' ? tokenEnd(text, i) : i;
        if (end == i) {
            out.push_back(text[i]);
            continue;
        }
        std::size_t n = std::stoul(std::string(text.substr(i + 1, end - i - 2)));
        // An argument goes in as it is and is not scanned again, so a "{1}" inside args[0] shows
        // literally.
        if (n < args.size())
            out += args[n];
        else
            out += text.substr(i, end - i);
        i = end - 1;
    }
}

std::string pseudoText(std::string_view text) {
    if (text.empty()) return {};
    std::string body;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t end = tokenEnd(text, i);
        if (end != i) {                        // kept whole, so that the code can still fill it
            if (text[i] == '{') ++characters;  // a tag shows nothing itself
            body += text.substr(i, end - i);
            i = end;
            continue;
        }
        char c = text[i];
        if (c >= 'a' && c <= 'z')
            body += kAccentedLower[c - 'a'];
        else if (c >= 'A' && c <= 'Z')
            body += kAccentedUpper[c - 'A'];
        else
            body.push_back(c);
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
        ++i;
    }
    // The padding comes in short words, so that a long line can still wrap.
    std::size_t tildes = std::max<std::size_t>(1, (characters * 2 + 2) / 5);
    // Eleven characters, as in "Hello world", give (22 + 2) / 5 = 4 tildes; a single character
    // would give 0 and is raised to 1. Eight tildes come out as "~~~~~~ ~~".
    std::string padding;
    for (std::size_t k = 0; k < tildes; ++k) {
        if (k > 0 && k % 6 == 0) padding.push_back(' ');
        padding.push_back('~');
    }
    std::string out = "[";
    out += body;
    out += ' ';
    out += padding;
    out += ']';
    return out;
}

}  // namespace engine
