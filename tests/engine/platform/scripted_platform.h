#pragma once
// A platform whose polls follow a script: each poll hands out the next
// entry's pointer events and state, and a test can change the state between
// polls as a page's events do. Its surface draws nothing (1080 x 1920).

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/platform.h"
#include "engine/render/null_backend.h"

namespace platformtest {

struct Poll {
    std::vector<engine::PointerEvent> pointers;
    std::optional<engine::PlatformState> state;  // empty: unchanged
};

class ScriptedPlatform final : public engine::Platform {
  public:
    const char* name() const override { return "scripted"; }
    std::unique_ptr<engine::RenderBackend> makeSurface(const engine::SurfaceRequest& request) override {
        if (noSurface) return nullptr;
        return std::make_unique<engine::NullRenderBackend>(request.width > 0 ? request.width : 1080,
                                                           request.height > 0 ? request.height : 1920);
    }
    bool pausesWhenUnfocused() const override { return unfocusedPauses; }
    void idle() override {
        ++idles;
        if (calls) calls->push_back("idle");
    }
    // As a page's event between frames.
    void change(const engine::PlatformState& s) { setState(s); }

    std::deque<Poll> script;
    bool unfocusedPauses = false;
    bool noSurface = false;
    int polls = 0, idles = 0;
    std::vector<std::string>* calls = nullptr;  // "poll", "idle", when set

  protected:
    void readEvents(std::vector<engine::PointerEvent>& pointers) override {
        ++polls;
        if (calls) calls->push_back("poll");
        if (script.empty()) return;
        Poll next = std::move(script.front());
        script.pop_front();
        pointers.insert(pointers.end(), next.pointers.begin(), next.pointers.end());
        if (next.state) setState(*next.state);
    }
};

}  // namespace platformtest
