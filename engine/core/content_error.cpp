/*
 * Parses JSON text and words the errors for bad content. Parser exceptions become ContentError, so
 * callers have one error type to handle, and JsonPath turns the segments gathered while reading
 * into a pointer to the faulty value.
 */
#include "engine/core/content_error.h"

namespace engine {

Json parseJson(std::string_view text) {
    // The parser itself does not recurse; the depth is checked as it goes.
    auto depthCheck = [](int depth, Json::parse_event_t, Json&) {
        if (depth > kMaxJsonDepth)
            throw ContentError("/", "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
        // True keeps the parsed value; false would make the parser discard it.
        return true;
    };
    try {
        return Json::parse(text, depthCheck);
    } catch (const Json::exception& e) {
        throw ContentError("/", std::string("not valid JSON: ") + e.what());
    }
}

std::string JsonPath::pointer() const {
    if (segments_.empty()) return base_.empty() ? "/" : base_;
    std::string out = base_;
    for (const auto& s : segments_) {
        out += '/';
        // Escapes as JSON Pointer does, one character at a time so that an added '~' isn't escaped
        // again: the key "a/b" becomes "a~1b".
        for (char c : s) {
            if (c == '~') out += "~0";
            else if (c == '/') out += "~1";
            else out += c;
        }
    }
    return out;
}

void JsonPath::expected(const std::string& what, const Json& found) const {
    fail("expected " + what + ", found " + describeJson(found));
}

std::string describeJson(const Json& v) {
    std::string text = v.dump();
    // Keeps messages short: 40 bytes stay whole, while 41 are cut to 37 plus three dots, 40 again.
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    switch (v.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::object: return "an object " + text;
        case Json::value_t::array: return "a list " + text;
        case Json::value_t::string: return "the text " + text;
        case Json::value_t::boolean: return "the boolean " + text;
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float: return "the number " + text;
        default: return text;
    }
}

}  // namespace engine
