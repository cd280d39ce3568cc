#pragma once
// Feeds the engine's event hub with what the services and the mixer already
// know: every sound started ("sound"), haptic asked for ("haptic") and
// analytics event sent ("analytics"). The story's own moments come from the
// game (game/shared/StoryEvents.h).

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"

// Gives the engine's services the local haptics and analytics (the engine's
// own haptics, the analytics file in the data folder) behind a layer that
// reports each request before passing it on. Before the platform is
// attached: the window and headless have no haptics of their own, so the
// layer stays.
void reportServiceEvents(engine::Engine& engine);

// Reports every sound start while it lives.
class SoundEventSource {
  public:
    explicit SoundEventSource(engine::Engine& engine);
    ~SoundEventSource();
    SoundEventSource(const SoundEventSource&) = delete;
    SoundEventSource& operator=(const SoundEventSource&) = delete;

  private:
    engine::AudioSystem& audio_;
    engine::AudioSystem::ListenerId id_;
};
