/*
 * Writes pointer events to a file as they are applied, and later plays such a file back while
 * checking that the same things happen. InputRecorder and InputReplayer both work from the input
 * system's event observer: the one writes a line per event, the other compares each event with the
 * next recorded one. Both find what a press lands on through pressTarget, so the two notes can be
 * compared as text. readRecording stands between them and accepts only lines in frame order, which
 * the replayer's feeding relies on.
 */
#include "input_recording.h"

#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/content_error.h"
#include "engine/core/safe_file.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics_system.h"
#include "engine/render/camera.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"

using namespace engine;
using OJson = nlohmann::ordered_json;

namespace {

// The reader compares this with the first line's "recording" value to tell a recording from other
// JSON.
constexpr const char* kMagic = "portlumen input";
// Must change with the line format: the reader refuses any other number.
constexpr int kVersion = 1;
// An hour of input at every frame is about 30 MB.
constexpr std::size_t kMaxRecordingBytes = 256 * 1024 * 1024;

// These words are part of the file format. Changing one makes existing recordings unreadable.
const char* kindName(PointerEvent::Kind k) {
    switch (k) {
        case PointerEvent::Kind::Down: return "down";
        case PointerEvent::Kind::Move: return "move";
        case PointerEvent::Kind::Up: return "up";
        case PointerEvent::Kind::Cancel: return "cancel";
    }
    return "?";
}

// Searches through kindName, so the two directions cannot drift apart. A new kind must be added to
// this list as well.
std::optional<PointerEvent::Kind> kindNamed(const std::string& s) {
    for (auto k : {PointerEvent::Kind::Down, PointerEvent::Kind::Move, PointerEvent::Kind::Up, PointerEvent::Kind::Cancel})
        if (s == kindName(k)) return k;
    return std::nullopt;
}

// Climbs from the object to its root and puts each name in front: Button_1 in ChoicePanel in
// Canvas gives "Canvas/ChoicePanel/Button_1".
std::string pathOf(const SceneObject& o) {
    std::string path = o.name();
    for (const SceneObject* p = o.parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

// Names an event for the mismatch messages, for example "the touch down at (540, 706) of frame
// 312" for y = 705.5; the rounding affects only the message.
std::string describe(const RecordedInput& in) {
    char at[64];
    std::snprintf(at, sizeof at, "(%.0f, %.0f)", static_cast<double>(in.event.position.x),
                  static_cast<double>(in.event.position.y));
    return std::string(in.event.isTouch ? "the touch " : "the mouse ") + kindName(in.event.kind) + " at " + at +
           " of frame " + std::to_string(in.frame);
}

// Positions are compared exactly. That works because the JSON numbers are written with enough
// digits to read back as the same float.
bool sameEvent(const PointerEvent& a, const PointerEvent& b) {
    return a.kind == b.kind && a.isTouch == b.isTouch && a.id == b.id && a.position.x == b.position.x &&
           a.position.y == b.position.y;
}

}  // namespace

// The order decides the answer: a UI element wins over a collider behind it. A missing system or
// camera, or a ray that hits nothing, falls through to "nothing".
std::string pressTarget(Engine& engine, Vec2 screen) {
    if (UISystem* ui = engine.findSystem<UISystem>())
        if (Graphic* g = ui->raycast(screen)) return pathOf(g->object());
    if (PhysicsSystem* physics = engine.findSystem<PhysicsSystem>())
        if (Camera* camera = Camera::main())
            if (auto hit = physics->raycast(camera->screenPointToRay(screen), Physics::kInfinity))
                if (SceneObject* o = hit->object.get()) return "collider " + pathOf(*o);
    return "nothing";
}

std::optional<Recording> readRecording(const std::string& path, std::string& error) {
    // A FIFO or a device given here is refused, not waited on or read for ever.
    FileRead file = readRegularFile(path, kMaxRecordingBytes, true);
    if (file.state != FileRead::State::Found) {
        error = "cannot read the recording " + path + ": " +
                (file.state == FileRead::State::Missing ? std::string("there is no such file") : file.error);
        return std::nullopt;
    }
    std::istringstream in(std::move(file.bytes));
    Recording r;
    std::string line;
    // Counts every line, blank ones included, so the number in an error matches the one an editor
    // shows.
    int number = 0;
    bool ended = false;
    // Fills in `error` and returns nullopt, so that a caller can refuse the file with a single
    // `return bad(...)`.
    auto bad = [&](const std::string& what) {
        error = path + ":" + std::to_string(number) + ": " + what;
        return std::nullopt;
    };
    while (std::getline(in, line)) {
        ++number;
        if (line.empty()) continue;
        Json j;
        try {
            j = parseJson(line);
            if (number == 1) {
                // is_object comes first because value() throws on anything else, and the message
                // would then be the general one.
                if (!j.is_object() || j.value("recording", "") != kMagic)
                    return bad("not a recording of this game (it starts with {\"recording\":\"portlumen input\",...})");
                if (j.value("version", 0) != kVersion)
                    return bad("a recording of version " + std::to_string(j.value("version", 0)) +
                               "; this program reads version " + std::to_string(kVersion));
                // at() throws when a key is missing, so every header field is required; the catch
                // below turns that into an error with the line number.
                r.header.seed = j.at("seed").get<std::uint64_t>();
                r.header.width = j.at("width").get<int>();
                r.header.height = j.at("height").get<int>();
                r.header.scene = j.at("scene").get<std::string>();
                r.header.preferences = j.at("preferences").get<std::string>();
                if (r.header.width < 64 || r.header.height < 64 || r.header.width > 8192 || r.header.height > 8192)
                    return bad("the screen size must be from 64 to 8192 pixels each way");
                continue;
            }
            if (ended) return bad("nothing may follow the end line");
            // Marks the last line. The flag makes any later line that is not blank an error.
            if (j.contains("end")) {
                r.endFrame = j.at("end").get<std::uint64_t>();
                ended = true;
                continue;
            }
            RecordedInput e;
            e.frame = j.at("frame").get<std::uint64_t>();
            auto kind = kindNamed(j.at("kind").get<std::string>());
            if (!kind) return bad("kind must be down, move, up or cancel");
            e.event.kind = *kind;
            e.event.isTouch = j.at("touch").get<bool>();
            e.event.id = j.at("id").get<std::int64_t>();
            e.event.position = {j.at("x").get<float>(), j.at("y").get<float>()};
            // A press must carry its note, since the replay compares against it. For other kinds
            // `on` stays empty and is not read.
            if (e.event.kind == PointerEvent::Kind::Down) e.on = j.at("on").get<std::string>();
            // Equal frames are fine, as several events can fall in one: 312, 312, 315 passes and
            // 312, 311 is refused. The replayer feeds from the front and would hold back an early
            // event that stood behind a later one.
            if (!r.inputs.empty() && e.frame < r.inputs.back().frame) return bad("the frames must not go back");
            r.inputs.push_back(std::move(e));
        } catch (const nlohmann::json::exception& x) {
            return bad(std::string("not a line of a recording: ") + x.what());
        } catch (const ContentError& x) {
            return bad("not a line of a recording: " + x.problem());
        }
    }
    // No line at all was read, so there was not even a header to refuse.
    if (number == 0) return bad("the file is empty");
    if (!ended) {
        // A run that stopped without closing its file: replay what is there.
        r.endFrame = r.inputs.empty() ? 0 : r.inputs.back().frame;
    }
    return r;
}

// Opens the file first, so that on failure no observer is set and the recorder stays unused.
bool InputRecorder::start(Engine& engine, const std::string& path, const RecordingHeader& h, std::string& error) {
    if (!file_.open(path, OutputFile::Mode::Replace)) {
        error = "cannot write the recording " + path + ": " + file_.error();
        return false;
    }
    // Kept as a pointer and used by the observer and by finish, so the engine must outlive the
    // recording.
    engine_ = &engine;
    OJson head = {{"recording", kMagic}, {"version", kVersion}, {"seed", h.seed},   {"width", h.width},
                  {"height", h.height},  {"scene", h.scene},     {"preferences", h.preferences}};
    file_.write(head.dump() + "\n");
    // Puts the header on its way before any input arrives, so a run that stops early still leaves
    // a file that can be read.
    file_.flush();
    // The lambda holds `this`: the recorder must stay at its address until finish removes the
    // observer.
    engine.system<InputSystem>().setEventObserver([this](std::uint64_t frame, const PointerEvent& e) {
        OJson j = {{"frame", frame}, {"kind", kindName(e.kind)}, {"touch", e.isTouch}, {"id", e.id},
                   {"x", e.position.x},  {"y", e.position.y}};
        // Looked up at the moment the event is reported, as the replayer does, so both see the
        // scene at the same point of the frame.
        if (e.kind == PointerEvent::Kind::Down) j["on"] = pressTarget(*engine_, e.position);
        // A line at a time, so that a run that dies still leaves its input.
        file_.write(j.dump(-1, ' ', false, OJson::error_handler_t::replace) + "\n");
        file_.flush();
    });
    return true;
}

void InputRecorder::finish() {
    // Makes a second call harmless, such as the destructor's after an explicit finish, and covers
    // a recorder that never started, whose engine_ is null.
    if (!file_.isOpen()) return;
    // Removed before the file is closed, so that no event is written after the end line.
    engine_->system<InputSystem>().setEventObserver(nullptr);
    file_.write(OJson({{"end", engine_->time().frameCount}}).dump() + "\n");
    file_.close();
}

InputRecorder::~InputRecorder() { finish(); }

// Sets up the check only; the events themselves are fed by beforeFrame. The observer holds `this`,
// so the replayer must not move while it lives.
InputReplayer::InputReplayer(Engine& engine, Recording recording) : engine_(engine), recording_(std::move(recording)) {
    engine_.system<InputSystem>().setEventObserver([this](std::uint64_t frame, const PointerEvent& e) {
        // Only the first difference is kept. What follows it is mostly a consequence and would
        // hide the cause.
        if (mismatch_) return;
        if (nextCheck_ >= recording_.inputs.size()) {
            mismatch_ = "at frame " + std::to_string(frame) + " an input arrived that the recording does not have";
            return;
        }
        // Moves on separately from nextFeed_: one counts what was handed to the input system, the
        // other what it has applied.
        const RecordedInput& want = recording_.inputs[nextCheck_++];
        // Catches an event that was applied in another frame or in another form than recorded.
        if (want.frame != frame || !sameEvent(want.event, e)) {
            mismatch_ = describe(want) + " was applied at frame " + std::to_string(frame) + " instead";
            return;
        }
        if (e.kind != PointerEvent::Kind::Down) return;
        std::string now = pressTarget(engine_, e.position);
        if (now != want.on)
            mismatch_ = describe(want) + " landed on '" + want.on + "' when it was recorded and now lands on '" + now +
                        "'";
    });
}

// Takes the observer away, as it would otherwise be called with a dead `this`.
InputReplayer::~InputReplayer() { engine_.system<InputSystem>().setEventObserver(nullptr); }

void InputReplayer::beforeFrame() {
    // The frame about to run: with frameCount at 311, the events recorded for frame 312 are fed
    // now. `<=` keeps an event with an earlier frame number from blocking the queue.
    std::uint64_t coming = engine_.time().frameCount + 1;
    InputSystem& input = engine_.system<InputSystem>();
    while (nextFeed_ < recording_.inputs.size() && recording_.inputs[nextFeed_].frame <= coming)
        input.feed(recording_.inputs[nextFeed_++].event);
}

// With an end frame of 1500 this turns true once frameCount is 1500. It says nothing about
// mismatches, which the caller has to ask for separately.
bool InputReplayer::done() const { return engine_.time().frameCount >= recording_.endFrame; }
