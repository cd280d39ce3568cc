/*
 * Records pointer events as the input system applies them, and plays such a recording back while
 * checking it. Both sides hang an observer on the input system: the recorder's writes a line for
 * each event, the replayer's compares each event with the next recorded one. For a press, both ask
 * what lies under the pointer, so a replay notices when the same touch meets something else. The
 * replayer is driven from outside, with its feeding call before each step.
 */
#include "apps/portlumen/recording/input_recording.h"

#include "engine/content/content_error.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics_system.h"
#include "engine/render/camera.h"
#include "engine/storage/safe_file.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"

using namespace engine;

namespace {

// Walks up to the root and puts each parent's name in front.
std::string pathOf(const SceneObject& o) {
    std::string path = o.name();
    for (const SceneObject* p = o.parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

// Positions are rounded to whole pixels for the message only; the comparison uses the full values.
std::string describe(const RecordedInput& in) {
    char at[64];
    std::snprintf(at, sizeof at, "(%.0f, %.0f)", static_cast<double>(in.event.position.x),
                  static_cast<double>(in.event.position.y));
    return std::string(in.event.isTouch ? "the touch " : "the mouse ") + pointerKindName(in.event.kind) + " at " + at +
           " of frame " + std::to_string(in.frame);
}

// Positions are compared exactly, with no tolerance: the recording holds enough digits to give
// back the same float.
bool sameEvent(const PointerEvent& a, const PointerEvent& b) {
    return a.kind == b.kind && a.isTouch == b.isTouch && a.id == b.id && a.position.x == b.position.x &&
           a.position.y == b.position.y;
}

}  // namespace

// The UI is asked first, so an element hides any collider behind it. A system or camera that does
// not exist is passed over, down to "nothing".
std::string pressTarget(Engine& engine, Vec2 screen) {
    if (UISystem* ui = engine.findSystem<UISystem>())
        if (Graphic* g = ui->raycast(screen)) return pathOf(g->object());
    if (PhysicsSystem* physics = engine.findSystem<PhysicsSystem>())
        if (Camera* camera = Camera::main())
            if (auto hit = physics->raycast(camera->screenPointToRay(screen), Physics::kInfinity))
                if (SceneObject* o = hit->object.get()) return "collider " + pathOf(*o);
    return "nothing";
}

bool InputRecorder::start(Engine& engine, const std::string& path, const RecordingHeader& h, std::string& error) {
    if (!file_.open(path, OutputFile::Mode::Replace)) {
        error = "cannot write the recording " + path + ": " + file_.error();
        return false;
    }
    engine_ = &engine;
    file_.write(recordingHeaderLine(h) + "\n");
    file_.flush();
    // The observer holds this recorder's address, so the recorder must stay where it is until
    // finish() takes the observer away.
    engine.system<InputSystem>().setEventObserver([this](std::uint64_t frame, const PointerEvent& e) {
        const RecordedInput in{frame, e, e.kind == PointerEvent::Kind::Down ? pressTarget(*engine_, e.position) : ""};
        // A line at a time, so that a run that dies still leaves its input.
        file_.write(recordedInputLine(in) + "\n");
        file_.flush();
    });
    return true;
}

// Does nothing if start() failed or the file is already closed, so the destructor may call it
// after an explicit call.
void InputRecorder::finish() {
    if (!file_.isOpen()) return;
    engine_->system<InputSystem>().setEventObserver(nullptr);
    file_.write(recordingEndLine(engine_->time().frameCount) + "\n");
    file_.close();
}

InputRecorder::~InputRecorder() {
    finish();
}

// Events are fed and checked by separate counters, since the check runs when the input system
// applies an event, not when it is fed. The first mismatch is kept and later events are ignored,
// as they may only follow from it.
InputReplayer::InputReplayer(Engine& engine, Recording recording) : engine_(engine), recording_(std::move(recording)) {
    engine_.system<InputSystem>().setEventObserver([this](std::uint64_t frame, const PointerEvent& e) {
        if (mismatch_) return;
        if (nextCheck_ >= recording_.inputs.size()) {
            mismatch_ = "at frame " + std::to_string(frame) + " an input arrived that the recording does not have";
            return;
        }
        const RecordedInput& want = recording_.inputs[nextCheck_++];
        // An event must arrive in its own frame: one recorded at frame 300 and applied at 301 is a
        // mismatch, even at the same position.
        if (want.frame != frame || !sameEvent(want.event, e)) {
            mismatch_ = describe(want) + " was applied at frame " + std::to_string(frame) + " instead";
            return;
        }
        if (e.kind != PointerEvent::Kind::Down) return;
        std::string now = pressTarget(engine_, e.position);
        if (now != want.on)
            mismatch_ =
                describe(want) + " landed on '" + want.on + "' when it was recorded and now lands on '" + now + "'";
    });
}

// The observer points to this object and must not outlive it.
InputReplayer::~InputReplayer() {
    engine_.system<InputSystem>().setEventObserver(nullptr);
}

// The step to come will be frame frameCount + 1, so an input of frame 301 is fed while the count
// is 300. Several inputs of one frame go in together, in recorded order.
void InputReplayer::beforeFrame() {
    std::uint64_t coming = engine_.time().frameCount + 1;
    InputSystem& input = engine_.system<InputSystem>();
    while (nextFeed_ < recording_.inputs.size() && recording_.inputs[nextFeed_].frame <= coming)
        input.feed(recording_.inputs[nextFeed_++].event);
}

bool InputReplayer::done() const {
    return engine_.time().frameCount >= recording_.endFrame;
}
