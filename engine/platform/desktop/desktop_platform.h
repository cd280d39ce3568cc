#pragma once
// The desktop platform: an SDL window, one file per piece.
//
//   surface       sdl_window_backend.h   portrait, resizable, sharp on high-density displays
//   input         sdl_input_backend.h    mouse and fingers; Ctrl with the left button is a pinch
//   sound         sdl_audio_backend.h    the default output device
//   locale        ../environment_locale.h
//   haptics, reachability, storage       the engine's own: nothing to vibrate, the
//                                        system's network interfaces, a file in the data folder
//
// Out of focus or minimised the game stands still and is quiet; while it
// stands still the loop sleeps 50 ms between polls, so that it costs next to
// nothing. Closing the window ends the loop.

#include <memory>
#include <vector>

#include "engine/platform/desktop/sdl_window_backend.h"
#include "engine/platform/platform.h"

namespace engine {

class SdlInputBackend;

class DesktopPlatform final : public Platform {
  public:
    explicit DesktopPlatform(SdlWindowBackend::Options window);
    DesktopPlatform();
    ~DesktopPlatform() override;

    const char* name() const override { return "desktop"; }
    std::string locale() const override;
    // The window, with the request's notice in its title; null when it
    // cannot open (the log says why).
    std::unique_ptr<RenderBackend> makeSurface(const SurfaceRequest& request) override;
    std::unique_ptr<AudioBackend> makeAudio() override;
    bool pausesWhenUnfocused() const override { return true; }
    void idle() override;
    bool saveScreen(const std::string& file) override;

    // The window once made (owned by the engine's renderer), or null.
    SdlWindowBackend* window() const { return window_; }

  protected:
    void readEvents(std::vector<PointerEvent>& pointers) override;

  private:
    SdlWindowBackend::Options windowOptions_;
    SdlWindowBackend* window_ = nullptr;
    std::unique_ptr<SdlInputBackend> input_;
};

}  // namespace engine
