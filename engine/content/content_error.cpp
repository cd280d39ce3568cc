#include "engine/content/content_error.h"

#include <string>
#include <utility>
#include <vector>

namespace engine {

namespace {

// Builds the value from the parser's events, counting how many objects and
// lists are open: a check per event, so the parse stays linear in the text
// (a per-event callback of the DOM parser rescans each object it ends).
class DepthLimitedBuilder {
  public:
    explicit DepthLimitedBuilder(Json& root) : root_(root) {}

    bool null() { return put(nullptr); }
    bool boolean(bool v) { return put(v); }
    bool number_integer(Json::number_integer_t v) { return put(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return put(v); }
    bool number_float(Json::number_float_t v, const Json::string_t&) { return put(v); }
    bool string(Json::string_t& v) { return put(std::move(v)); }
    bool binary(Json::binary_t& v) { return put(Json::binary(std::move(v))); }
    bool start_object(std::size_t) { return open(Json::object()); }
    bool start_array(std::size_t) { return open(Json::array()); }
    bool key(Json::string_t& k) {
        slot_ = &(*open_.back())[std::move(k)];
        return true;
    }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        error_ = std::string("not valid JSON: ") + e.what();
        return false;
    }

    const std::string& error() const { return error_; }

  private:
    Json* place(Json&& v) {
        if (open_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        Json& parent = *open_.back();
        if (parent.is_array()) {
            parent.push_back(std::move(v));
            return &parent.back();
        }
        *slot_ = std::move(v);
        return slot_;
    }
    bool put(Json&& v) {
        place(std::move(v));
        return true;
    }
    bool open(Json&& container) {
        if (open_.size() >= static_cast<std::size_t>(kMaxJsonDepth)) {
            error_ = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
            return false;
        }
        open_.push_back(place(std::move(container)));
        return true;
    }
    bool close() {
        open_.pop_back();
        return true;
    }

    Json& root_;
    std::vector<Json*> open_;  // the objects and lists being filled, innermost last
    Json* slot_ = nullptr;     // the member of the innermost object whose key came last
    std::string error_;
};

}  // namespace

Json parseJson(std::string_view text) {
    Json root;
    DepthLimitedBuilder builder(root);
    bool ok = false;
    try {
        ok = Json::sax_parse(text, &builder);
    } catch (const Json::exception& e) {  // a size past what the library can hold
        throw ContentError("/", std::string("not valid JSON: ") + e.what());
    }
    if (!ok) throw ContentError("/", builder.error().empty() ? std::string("not valid JSON") : builder.error());
    return root;
}

std::string JsonPath::pointer() const {
    if (segments_.empty()) return base_.empty() ? "/" : base_;
    std::string out = base_;
    for (const auto& s : segments_) {
        out += '/';
        for (char c : s) {
            if (c == '~')
                out += "~0";
            else if (c == '/')
                out += "~1";
            else
                out += c;
        }
    }
    return out;
}

void JsonPath::expected(const std::string& what, const Json& found) const {
    fail("expected " + what + ", found " + describeJson(found));
}

namespace {

constexpr std::size_t kGlimpse = 40;  // characters of a value shown in a message

// The compact text of `v` (as dump() writes it) as far as a message shows it:
// writing stops once `out` holds more than kGlimpse characters.
void glimpse(const Json& v, std::string& out) {
    if (out.size() > kGlimpse) return;
    const auto text = [&out](const std::string& s) {
        // Escaping only lengthens a text: a cut one still fills the glimpse.
        const Json cut = s.size() > kGlimpse ? s.substr(0, kGlimpse + 1) : s;
        out += cut.dump(-1, ' ', false, Json::error_handler_t::replace);
    };
    if (v.is_string()) return text(v.get_ref<const std::string&>());
    if (v.is_object()) {
        out += '{';
        for (auto it = v.begin(); it != v.end() && out.size() <= kGlimpse; ++it) {
            if (it != v.begin()) out += ',';
            text(it.key());
            out += ':';
            glimpse(it.value(), out);
        }
        out += '}';
        return;
    }
    if (v.is_array()) {
        out += '[';
        for (auto it = v.begin(); it != v.end() && out.size() <= kGlimpse; ++it) {
            if (it != v.begin()) out += ',';
            glimpse(*it, out);
        }
        out += ']';
        return;
    }
    out += v.dump();
}

}  // namespace

std::string describeJson(const Json& v) {
    std::string text;
    glimpse(v, text);
    if (text.size() > kGlimpse) text = text.substr(0, kGlimpse - 3) + "...";
    switch (v.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::object:
            return "an object " + text;
        case Json::value_t::array:
            return "a list " + text;
        case Json::value_t::string:
            return "the text " + text;
        case Json::value_t::boolean:
            return "the boolean " + text;
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return "the number " + text;
        default:
            return text;
    }
}

}  // namespace engine
