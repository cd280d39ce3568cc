#pragma once
// Errors in authored data. Readers throw ContentError with the place (a JSON
// pointer) and what was expected; the loader that owns the file catches it,
// logs one line naming the file, and loads nothing.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

using Json = nlohmann::json;

class ContentError : public std::runtime_error {
  public:
    ContentError(std::string pointer, std::string problem)
        : std::runtime_error(pointer + ": " + problem), pointer_(std::move(pointer)), problem_(std::move(problem)) {}
    const std::string& pointer() const { return pointer_; }
    const std::string& problem() const { return problem_; }

  private:
    std::string pointer_;
    std::string problem_;
};

// The JSON pointer of the value being read, kept as a stack of segments.
class JsonPath {
  public:
    JsonPath() = default;
    // Pointers start with `base`, the place of the value being read.
    explicit JsonPath(std::string base) : base_(std::move(base)) {}
    class Scope {
      public:
        Scope(JsonPath& path, std::string segment) : path_(path) { path_.segments_.push_back(std::move(segment)); }
        Scope(JsonPath& path, std::size_t index) : Scope(path, std::to_string(index)) {}
        ~Scope() { path_.segments_.pop_back(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        JsonPath& path_;
    };
    std::string pointer() const;
    [[noreturn]] void fail(const std::string& problem) const { throw ContentError(pointer(), problem); }
    // "expected X, found Y", with Y a short description of `found`.
    [[noreturn]] void expected(const std::string& what, const Json& found) const;

  private:
    std::string base_;
    std::vector<std::string> segments_;
};

// A short description of a JSON value for messages: its kind and a glimpse
// (at most 40 characters of it, written no further than that).
std::string describeJson(const Json& value);

// How deep authored JSON may nest (objects and lists inside each other);
// deeper files are refused, so that no reader walks far enough to overflow
// the stack. A template's children or a drawing's groups can nest about half
// as deep, as each level is an object and a list.
constexpr int kMaxJsonDepth = 128;

// The one JSON parser of the game: content, stored preferences, recordings,
// language tables and the explorer's reports all go through it. Bad syntax,
// a number too big for a double and nesting past kMaxJsonDepth are a
// ContentError at "/"; nothing else escapes. Linear in the text.
Json parseJson(std::string_view text);

}  // namespace engine
