#pragma once
// The web platform: a page's canvas, one file per piece (web build only).
//
//   surface       web_gl_backend.h             WebGL, the canvas at the device pixel ratio
//   input         web_pointer_input.h          pointer events of every finger, the mouse and pens
//   sound         web_audio_backend.h          WebAudio, started by the player's first tap
//   haptics       web_haptics.h                navigator.vibrate
//   reachability  web_reachability.h           navigator.onLine
//   storage       local_storage_preferences.h  the page's localStorage, else memory
//   locale        web_locale.cpp               navigator.language
//
// A hidden page pauses the game (it stands still, is quiet and writes its
// progress; whatever is held is let go); the focus is told to the game but
// does not pause it, as the page is still in sight. Before the page unloads
// the progress is written. The browser runs no frames while the page is
// hidden, so these come from the page's events, between frames.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/platform.h"

namespace engine {

class LocalStoragePreferenceBackend;
class WebAudioBackend;
class WebGlRenderBackend;
class WebPointerInput;

class WebPlatform final : public Platform {
  public:
    struct Options {
        std::string canvas = "#game";                      // CSS selector of the canvas
        std::string storageKey = "portlumen/preferences";  // the localStorage key of the store
        // Hears, once, that the store lives in memory (refused, full) or
        // that a damaged store was set aside: for a notice on the page.
        std::function<void(const std::string& problem)> onStorageProblem;
    };
    explicit WebPlatform(Options options);
    ~WebPlatform() override;

    const char* name() const override { return "web"; }
    std::unique_ptr<PreferenceBackend> makeStorage() override;
    std::string locale() const override;
    // The canvas's WebGL, or null when the page has neither (logged).
    std::unique_ptr<RenderBackend> makeSurface(const SurfaceRequest& request) override;
    std::unique_ptr<AudioBackend> makeAudio() override;
    std::unique_ptr<Haptics> makeHaptics() override;
    std::unique_ptr<Reachability> makeReachability() override;

    // The pieces once made (owned by the engine), for the page's state; or null.
    const LocalStoragePreferenceBackend* storage() const { return storage_; }
    const WebAudioBackend* audio() const { return audio_; }

    // The page's events, from the browser.
    void pageHidden(bool hidden);
    void pageFocused(bool focused);
    void pageUnloading();

  protected:
    void readEvents(std::vector<PointerEvent>& pointers) override;

  private:
    Options options_;
    LocalStoragePreferenceBackend* storage_ = nullptr;
    WebGlRenderBackend* surface_ = nullptr;
    WebAudioBackend* audio_ = nullptr;
    std::unique_ptr<WebPointerInput> input_;
};

}  // namespace engine
