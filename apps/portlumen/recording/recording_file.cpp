/*
 * Writes and reads the recording's text format: one JSON object per line, with a header first,
 * then the inputs in frame order, then an end line. The writing functions each build a single
 * line, without its line break, and leave the file to the caller. Reading goes through the lines
 * once and checks each field's type and range before it reaches the Recording. A problem in a line
 * is thrown as an exception and caught in the line loop, which adds the name and line number and
 * gives up on the whole recording.
 */
#include "apps/portlumen/recording/recording_file.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/content/content_error.h"
#include "engine/storage/safe_file.h"

using engine::PointerEvent;
using OJson = nlohmann::ordered_json;

namespace {

// Written and tested through this one constant, as the mark of a recording's first line.
constexpr const char* kMagic = "portlumen input";
// A header with any other number is refused, so raising this shuts out the recordings already
// made.
constexpr int kVersion = 1;
// As --size and --frames allow.
constexpr std::uint64_t kSmallestSide = 64, kLargestSide = 8192;
// The bound for an input's frame and for the end frame alike.
constexpr std::uint64_t kLastFrame = 100'000'000;
// Pointer positions in pixels: a finger may leave the screen while it drags,
// but not by more than a screen's width many times over.
constexpr double kFarthestPosition = 100'000;
// An hour of input at every frame is about 30 MB.
constexpr std::size_t kMaxRecordingBytes = 256 * 1024 * 1024;

// Compares with the names the writer uses, so that the spelling is kept in one place. The match is
// exact, capitals included.
std::optional<PointerEvent::Kind> kindNamed(const std::string& s) {
    for (auto k :
         {PointerEvent::Kind::Down, PointerEvent::Kind::Move, PointerEvent::Kind::Up, PointerEvent::Kind::Cancel})
        if (s == pointerKindName(k)) return k;
    return std::nullopt;
}

// Carries only what is wrong; parseRecording() knows the line number and adds it.
struct LineProblem {
    std::string what;
};

// The fields of one line, each of its kind and in its range or a LineProblem.
class Fields {
  public:
    // Keeps a reference, so the parsed line must live as long as this object.
    explicit Fields(const engine::Json& j) : j_(j) {}

    bool has(const char* name) const { return j_.contains(name); }
    const engine::Json& at(const char* name) const {
        auto it = j_.find(name);
        if (it == j_.end()) throw LineProblem{std::string("the field '") + name + "' is missing"};
        return *it;
    }
    // Both bounds are allowed values. The parser stores a whole number without a minus sign as
    // unsigned, so -5 and 3.0 are refused by type before the range is looked at.
    std::uint64_t whole(const char* name, std::uint64_t lo, std::uint64_t hi) const {
        const engine::Json& v = at(name);
        if (!v.is_number_unsigned() || v.get<std::uint64_t>() < lo || v.get<std::uint64_t>() > hi)
            wrong(name, "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi), v);
        return v.get<std::uint64_t>();
    }
    // Negative numbers are stored as signed and the others as unsigned, so there are two ways
    // through: -1 returns at the first test, 7 at the end. From 2 to the power 63 on, the value
    // would not fit and is refused.
    std::int64_t signedWhole(const char* name) const {
        const engine::Json& v = at(name);
        if (v.is_number_integer() && !v.is_number_unsigned()) return v.get<std::int64_t>();
        if (!v.is_number_unsigned() ||
            v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            wrong(name, "a whole number", v);
        return static_cast<std::int64_t>(v.get<std::uint64_t>());
    }
    float position(const char* name) const {
        const engine::Json& v = at(name);
        // Written as not within the limit, rather than beyond it, so that a value that is not a
        // number would fail as well.
        if (!v.is_number() || !(std::fabs(v.get<double>()) <= kFarthestPosition))
            wrong(name, "a position in pixels from -100000 to 100000", v);
        return v.get<float>();
    }
    std::string text(const char* name) const {
        const engine::Json& v = at(name);
        if (!v.is_string()) wrong(name, "a text", v);
        return v.get<std::string>();
    }
    bool flag(const char* name) const {
        const engine::Json& v = at(name);
        if (!v.is_boolean()) wrong(name, "true or false", v);
        return v.get<bool>();
    }

  private:
    // Does not return, which is why the callers can read the value right after their check.
    [[noreturn]] static void wrong(const char* name, const std::string& expected, const engine::Json& found) {
        throw LineProblem{std::string("the field '") + name + "' must be " + expected + ", not " +
                          engine::describeJson(found)};
    }
    const engine::Json& j_;
};

RecordingHeader readHeader(const engine::Json& j) {
    // The order matters: the field is looked up only once the line is known to be an object that
    // has it.
    if (!j.is_object() || !j.contains("recording") || j.at("recording") != kMagic)
        throw LineProblem{"not a recording of this game (it starts with {\"recording\":\"portlumen input\",...})"};
    Fields f(j);
    // Comes before the other fields, so that a recording of another version is reported as such
    // and not as one with a field missing.
    const engine::Json& version = f.at("version");
    // The type is tested too, because 1.0 would compare equal to 1.
    if (!version.is_number_integer() || version != kVersion)
        throw LineProblem{"a recording of version " +
                          (version.is_number() ? version.dump() : engine::describeJson(version)) +
                          "; this program reads version " + std::to_string(kVersion)};
    RecordingHeader h;
    // The full 64-bit range is allowed here, wider than what --seed takes.
    h.seed = f.whole("seed", 0, std::numeric_limits<std::uint64_t>::max());
    h.width = static_cast<int>(f.whole("width", kSmallestSide, kLargestSide));
    h.height = static_cast<int>(f.whole("height", kSmallestSide, kLargestSide));
    h.scene = f.text("scene");
    h.preferences = f.text("preferences");
    return h;
}

// The field 'on' is required for a press and ignored for the other kinds, in step with
// recordedInputLine().
RecordedInput readInput(const Fields& f) {
    RecordedInput e;
    e.frame = f.whole("frame", 0, kLastFrame);
    const std::string kind = f.text("kind");
    auto k = kindNamed(kind);
    if (!k) throw LineProblem{"the field 'kind' must be down, move, up or cancel, not '" + kind + "'"};
    e.event.kind = *k;
    e.event.isTouch = f.flag("touch");
    e.event.id = f.signedWhole("id");
    e.event.position = {f.position("x"), f.position("y")};
    if (e.event.kind == PointerEvent::Kind::Down) e.on = f.text("on");
    return e;
}

// An empty line counts, and so does one holding just the carriage return of a Windows line ending.
bool blank(std::string_view line) {
    return line.find_first_not_of(" \t\r") == std::string_view::npos;
}

}  // namespace

// These words are stored in recordings, so changing one makes older files unreadable.
const char* pointerKindName(PointerEvent::Kind k) {
    switch (k) {
        case PointerEvent::Kind::Down:
            return "down";
        case PointerEvent::Kind::Move:
            return "move";
        case PointerEvent::Kind::Up:
            return "up";
        case PointerEvent::Kind::Cancel:
            return "cancel";
    }
    return "?";
}

// The ordered JSON type keeps the fields as listed, with the mark in front. Bytes that are not
// valid UTF-8 are replaced instead of making the dump throw.
std::string recordingHeaderLine(const RecordingHeader& h) {
    OJson head = {{"recording", kMagic},
                  {"version", kVersion},
                  {"seed", h.seed},
                  {"width", h.width},
                  {"height", h.height},
                  {"scene", h.scene},
                  {"preferences", h.preferences}};
    return head.dump(-1, ' ', false, OJson::error_handler_t::replace);
}

std::string recordedInputLine(const RecordedInput& in) {
    OJson j = {{"frame", in.frame},         {"kind", pointerKindName(in.event.kind)},
               {"touch", in.event.isTouch}, {"id", in.event.id},
               {"x", in.event.position.x},  {"y", in.event.position.y}};
    if (in.event.kind == PointerEvent::Kind::Down) j["on"] = in.on;
    // Without indentation, and with line breaks inside texts escaped, the result stays on one
    // line, which the reader depends on.
    return j.dump(-1, ' ', false, OJson::error_handler_t::replace);
}

// The reader knows this line by its field 'end'; for frame 900 it is {"end":900}.
std::string recordingEndLine(std::uint64_t frame) {
    return OJson({{"end", frame}}).dump();
}

// Returns either the whole recording or nothing, with the error as name:line: reason.
std::optional<Recording> parseRecording(std::string_view text, const std::string& name, std::string& error) {
    Recording r;
    int number = 0;
    bool ended = false;
    auto bad = [&](const std::string& what) {
        error = name + ":" + std::to_string(number) + ": " + what;
        return std::nullopt;
    };
    if (text.empty()) return bad("the file is empty");
    for (std::size_t start = 0; start < text.size();) {
        std::size_t stop = text.find('\n', start);
        // The last line may lack its line break. For "a\nb" the lines start at 0 and 2; the second
        // stops at the size, 3, and start becomes 4, which ends the loop.
        if (stop == std::string_view::npos) stop = text.size();
        const std::string_view line = text.substr(start, stop - start);
        start = stop + 1;
        ++number;
        // The header is the first line, never a line found further on.
        if (blank(line)) {
            if (number == 1) return bad("the first line is blank; a recording starts with its header");
            continue;
        }
        try {
            const engine::Json j = engine::parseJson(line);
            if (number == 1) {
                r.header = readHeader(j);
                continue;
            }
            // Blank lines after the end line have been skipped above and do no harm.
            if (ended) return bad("nothing may follow the end line");
            if (!j.is_object())
                return bad("not a line of a recording: expected an object, found " + engine::describeJson(j));
            Fields f(j);
            if (f.has("end")) {
                r.endFrame = f.whole("end", 0, kLastFrame);
                // The end may share the last input's frame but not come before it, or a replay
                // would count as done with inputs still to feed.
                if (!r.inputs.empty() && r.endFrame < r.inputs.back().frame)
                    return bad("the end frame " + std::to_string(r.endFrame) + " comes before the last input's frame " +
                               std::to_string(r.inputs.back().frame));
                ended = true;
                continue;
            }
            RecordedInput e = readInput(f);
            // Equal frames are allowed, since one frame can hold several inputs. The replayer
            // relies on this order: it stops feeding at the first input of a later frame.
            if (!r.inputs.empty() && e.frame < r.inputs.back().frame) return bad("the frames must not go back");
            r.inputs.push_back(std::move(e));
        } catch (const engine::ContentError& x) {
            return bad(std::string("not a line of a recording: ") + x.what());
        } catch (const LineProblem& p) {
            return bad(p.what);
        }
    }
    // With inputs up to frame 420 and no end line, the end becomes 420; with a header alone it is
    // 0.
    if (!ended) {
        // A run that stopped without closing its file: replay what is there.
        r.endFrame = r.inputs.empty() ? 0 : r.inputs.back().frame;
    }
    return r;
}

std::optional<Recording> readRecording(const std::string& path, std::string& error) {
    // A FIFO or a device given here is refused, not waited on or read for ever.
    engine::FileRead file = engine::readRegularFile(path, kMaxRecordingBytes, true);
    if (file.state != engine::FileRead::State::Found) {
        // A missing file gets its own wording; for other failures the reader's reason is passed
        // on.
        error = "cannot read the recording " + path + ": " +
                (file.state == engine::FileRead::State::Missing ? std::string("there is no such file") : file.error);
        return std::nullopt;
    }
    // The path serves as the name, so errors point to the file and line.
    return parseRecording(file.bytes, path, error);
}
