#include "engine/storage/detail/preference_salvage.h"

#include <algorithm>
#include <cstdio>

namespace engine::detail {

namespace {

constexpr std::size_t kNone = std::string_view::npos;
constexpr std::size_t kShown = 40;  // bytes of a damaged text shown in a message

struct Span {
    std::size_t begin = 0, end = 0;
};

struct Member {
    Span key;  // with its quotes
    Span value;
};

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::size_t skipSpace(std::string_view t, std::size_t i) {
    while (i < t.size() && isSpace(t[i])) ++i;
    return i;
}

// One past the closing quote of the text that opens at `i`; kNone when it is
// never closed. Any byte but an unescaped quote belongs to it.
std::size_t stringEnd(std::string_view t, std::size_t i) {
    for (++i; i < t.size(); ++i) {
        if (t[i] == '\\')
            ++i;
        else if (t[i] == '"')
            return i + 1;
    }
    return kNone;
}

// Where the value that starts at `i` ends: the ',' or closing bracket after
// it outside its own brackets and texts; kNone when the text ends first.
std::size_t valueEnd(std::string_view t, std::size_t i) {
    int depth = 0;
    while (i < t.size()) {
        const char c = t[i];
        if (c == '"') {
            i = stringEnd(t, i);
            if (i == kNone) return kNone;
            continue;
        }
        if (c == '{' || c == '[')
            ++depth;
        else if (c == '}' || c == ']') {
            if (depth == 0) return i;
            --depth;
        } else if (c == ',' && depth == 0) {
            return i;
        }
        ++i;
    }
    return kNone;
}

// The members of the object that opens at `open`, and in `end` one past its
// closing brace; nullopt when its frame is lost.
std::optional<std::vector<Member>> membersOf(std::string_view t, std::size_t open, std::size_t& end) {
    std::vector<Member> out;
    std::size_t i = skipSpace(t, open + 1);
    if (i < t.size() && t[i] == '}') {
        end = i + 1;
        return out;
    }
    while (true) {
        i = skipSpace(t, i);
        if (i >= t.size() || t[i] != '"') return std::nullopt;
        Member m;
        m.key = {i, stringEnd(t, i)};
        if (m.key.end == kNone) return std::nullopt;
        i = skipSpace(t, m.key.end);
        if (i >= t.size() || t[i] != ':') return std::nullopt;
        i = skipSpace(t, i + 1);
        const std::size_t stop = valueEnd(t, i);
        if (stop == kNone || t[stop] == ']') return std::nullopt;
        std::size_t last = stop;
        while (last > i && isSpace(t[last - 1])) --last;
        m.value = {i, last};
        out.push_back(m);
        if (t[stop] == '}') {
            end = stop + 1;
            return out;
        }
        i = stop + 1;
    }
}

std::string_view of(std::string_view t, Span s) {
    return t.substr(s.begin, s.end - s.begin);
}

std::optional<Json> tryParse(std::string_view text, std::string* problem = nullptr) {
    try {
        return parseJson(text);
    } catch (const ContentError& e) {
        if (problem) *problem = e.problem();
        return std::nullopt;
    }
}

// A damaged text as a message can show it: printable ASCII as it is, any
// other byte as \xNN, cut after kShown bytes.
std::string shown(std::string_view bytes) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size() && i < kShown; ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c >= 0x20 && c < 0x7F) {
            out.push_back(static_cast<char>(c));
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    if (bytes.size() > kShown) out += "...";
    return out;
}

// The parser's reason without its place (which counts from the entry, not
// the file) and without the bytes it last read (which may be the damage).
std::string reasonOf(const std::string& problem) {
    std::string r = problem;
    if (const std::size_t column = r.find("column "); column != std::string::npos)
        if (const std::size_t at = r.find(": ", column); at != std::string::npos) r = r.substr(at + 2);
    if (std::size_t last = r.find("; last read"); last != std::string::npos) r.resize(last);
    return r;
}

}  // namespace

std::optional<SalvagedPreferences> salvagePreferences(std::string_view t) {
    const std::size_t open = skipSpace(t, 0);
    if (open >= t.size() || t[open] != '{') return std::nullopt;
    std::size_t end = 0;
    auto top = membersOf(t, open, end);
    if (!top || skipSpace(t, end) != t.size()) return std::nullopt;

    SalvagedPreferences out;
    out.doc = Json::object();
    // Lines are counted as the entries come, once over the text.
    std::size_t counted = 0;
    int line = 1;
    auto lineAt = [&](std::size_t offset) {
        line += static_cast<int>(std::count(t.begin() + static_cast<std::ptrdiff_t>(counted),
                                            t.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
        counted = offset;
        return line;
    };
    for (const Member& m : *top) {
        auto key = tryParse(of(t, m.key));
        if (!key || !key->is_string()) return std::nullopt;
        const std::string& name = key->get_ref<const std::string&>();
        if (auto value = tryParse(of(t, m.value))) {
            out.doc[name] = std::move(*value);
            continue;
        }
        // Only the entries may be damaged: the format and version say what the rest is.
        if (name != "values" || t[m.value.begin] != '{') return std::nullopt;
        std::size_t valuesEnd = 0;
        auto entries = membersOf(t, m.value.begin, valuesEnd);
        if (!entries) return std::nullopt;
        Json values = Json::object();
        for (const Member& e : *entries) {
            std::string problem;
            auto entryKey = tryParse(of(t, e.key), &problem);
            auto entryValue = entryKey && entryKey->is_string() ? tryParse(of(t, e.value), &problem) : std::nullopt;
            if (entryKey && entryKey->is_string() && entryValue) {
                values[entryKey->get<std::string>()] = std::move(*entryValue);
                continue;
            }
            // Named as the store names an entry it cannot use, with where it is.
            std::string entryName, place;
            if (entryKey && entryKey->is_string()) {
                JsonPath path("/values");
                JsonPath::Scope at(path, entryKey->get<std::string>());
                entryName = shown(entryKey->get<std::string>());
                place = path.pointer();
            } else {
                const std::string_view raw = of(t, e.key);
                entryName = shown(raw.substr(1, raw.size() - 2));
                place = "its name";
            }
            out.dropped.push_back("the entry '" + entryName + "' cannot be read (" + reasonOf(problem) + ", in " +
                                  shown(of(t, e.value)) + "; " + place + ", line " +
                                  std::to_string(lineAt(e.key.begin)) + ")");
        }
        out.doc[name] = std::move(values);
    }
    // Whatever failed the whole must have been an entry left out here.
    if (out.dropped.empty()) return std::nullopt;
    return out;
}

}  // namespace engine::detail
