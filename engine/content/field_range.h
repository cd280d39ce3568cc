#pragma once
// The ranges authored numbers of a kind must lie in. A number outside is a
// typo the loader refuses, naming the file and the place, rather than a level
// that never ends or a label a kilometre tall. A field takes one at its
// registration:
//
//     type.field("dialogueDelay", &PlayableData::dialogueDelay, ranges::kSeconds);
//
// For a list of numbers ([x, y]) each number must lie in the range.

namespace engine {

struct FieldRange {
    double min, max;
    const char* what;  // for messages: "expected <what> from <min> to <max>"
};

namespace ranges {
// A clip, a delay or a wait, in seconds: a level plays for a minute or two.
inline constexpr FieldRange kSeconds{0, 600, "a duration in seconds"};
// A text's size in pixels per em at the canvas's reference resolution.
inline constexpr FieldRange kFontSize{1, 1000, "a font size"};
// A length on the canvas (reference pixels; a stretched rectangle's size is
// negative when it is inset) or in the world (units).
inline constexpr FieldRange kLength{-100000, 100000, "a length"};
// A size that is never negative, in the same units.
inline constexpr FieldRange kSize{0, 100000, "a size"};
// One that is never 0 either (a camera's view).
inline constexpr FieldRange kPositiveSize{0.001, 100000, "a size"};
}  // namespace ranges

}  // namespace engine
