#pragma once
// The headless platform: no window, no sound device, no input of its own
// (a test or a program simulates touches), and a fixed 1/60 s clock, so
// that a run takes the same frames on every machine.
//
//   surface       the null backend (draws nothing, holds the textures as a
//                 phone's GPU would), or the offscreen one when the screen
//                 must be readable (screenshots), at the requested size
//   locale        ../environment_locale.h
//   the rest      the engine's own: sound keeps time silently, haptics are
//                 dropped, reachability reads the system's interfaces,
//                 preferences are a file in the data folder
//
// Never paused, never unfocused, never quits: the loop ends by its frame
// limit or a tool.

#include <memory>
#include <vector>

#include "engine/platform/platform.h"

namespace engine {

class OffscreenRenderBackend;

class HeadlessPlatform final : public Platform {
  public:
    struct Options {
        int width = 1080, height = 1920;  // pixels, when the request names none
        // The null surface keeps the textures it is handed (and their pixels
        // in memory go), as a phone's GPU would.
        bool holdTextures = true;
    };
    explicit HeadlessPlatform(Options options);
    HeadlessPlatform();

    const char* name() const override { return "headless"; }
    bool fixedClock() const override { return true; }
    std::string locale() const override;
    std::unique_ptr<RenderBackend> makeSurface(const SurfaceRequest& request) override;
    bool saveScreen(const std::string& file) override;

  protected:
    void readEvents(std::vector<PointerEvent>& pointers) override { (void)pointers; }

  private:
    Options options_;
    OffscreenRenderBackend* offscreen_ = nullptr;  // owned by the engine's renderer
};

}  // namespace engine
