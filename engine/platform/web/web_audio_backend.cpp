#include "engine/platform/web/web_audio_backend.h"

#include <emscripten.h>

#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"

// The page side: Module.plAudio holds the context, the time at which the
// next frame starts playing, and whether the player has unlocked it.

// clang-format off
EM_JS(int, pl_audio_open, (int sampleRate), {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    var s = Module.plAudio = { ctx: null, next: 0, muted: false, unlocked: false };
    var events = ["pointerdown", "pointerup", "touchend", "keydown"];
    /* The context is made at the first gesture, inside its handler, which is
       what lets it start; making one costs a moment that the page's start
       should not pay. A silent buffer wakes browsers that need one played. */
    var unlock = function() {
        if (s.muted) return;
        if (!s.ctx) {
            try { s.ctx = new Context({ latencyHint: "interactive", sampleRate: sampleRate }); }
            catch (e) { try { s.ctx = new Context(); } catch (e2) { s.stopListening(); return; } }
        }
        var ctx = s.ctx;
        ctx.resume().then(function() { s.unlocked = true; s.stopListening(); });
        var b = ctx.createBufferSource();
        b.buffer = ctx.createBuffer(1, 1, sampleRate);
        b.connect(ctx.destination);
        b.start(0);
    };
    s.stopListening = function() {
        events.forEach(function(type) { window.removeEventListener(type, unlock, true); });
    };
    events.forEach(function(type) { window.addEventListener(type, unlock, true); });
    return 1;
});

EM_JS(int, pl_audio_running, (), {
    var s = Module.plAudio;
    return s && s.ctx && !s.muted && s.ctx.state === "running" ? 1 : 0;
});

EM_JS(int, pl_audio_push, (const float* planar, int frames, int sampleRate, double maxAhead), {
    var s = Module.plAudio, ctx = s.ctx;
    var now = ctx.currentTime, lead = 0.05;
    if (s.next < now + 0.01) s.next = now + lead;  /* fell behind, or the first frame: start a little ahead */
    if (s.next - now > maxAhead) return 0;
    var buffer = ctx.createBuffer(2, frames, sampleRate);
    var from = planar >> 2;
    buffer.copyToChannel(HEAPF32.subarray(from, from + frames), 0);
    buffer.copyToChannel(HEAPF32.subarray(from + frames, from + 2 * frames), 1);
    var source = ctx.createBufferSource();
    source.buffer = buffer;
    source.connect(ctx.destination);
    source.start(s.next);
    s.next += frames / sampleRate;
    return 1;
});

EM_JS(void, pl_audio_set_muted, (int muted), {
    var s = Module.plAudio;
    s.muted = !!muted;
    s.next = 0;
    if (!s.ctx) return;
    if (muted) s.ctx.suspend();
    else if (s.unlocked) s.ctx.resume();
});

EM_JS(void, pl_audio_close, (), {
    var s = Module.plAudio;
    if (!s) return;
    s.stopListening();
    if (s.ctx) s.ctx.close();
    Module.plAudio = null;
});
// clang-format on

namespace engine {

WebAudioBackend::WebAudioBackend(double maxQueuedSeconds) : maxQueuedSeconds_(maxQueuedSeconds) {
    open_ = pl_audio_open(AudioClip::kSampleRate) != 0;
    if (!open_) Log::warning("This browser has no WebAudio: the game plays without sound.");
}

WebAudioBackend::~WebAudioBackend() {
    if (open_) pl_audio_close();
}

bool WebAudioBackend::running() const {
    return open_ && pl_audio_running() != 0;
}

void WebAudioBackend::setOutputPaused(bool paused) {
    muted_ = paused;
    if (open_) pl_audio_set_muted(paused ? 1 : 0);
}

void WebAudioBackend::submit(const float* samples, std::size_t frames) {
    if (!running() || frames == 0) return;
    planar_.resize(frames * 2);
    for (std::size_t i = 0; i < frames; ++i) {
        planar_[i] = samples[i * 2];
        planar_[frames + i] = samples[i * 2 + 1];
    }
    if (pl_audio_push(planar_.data(), static_cast<int>(frames), AudioClip::kSampleRate, maxQueuedSeconds_) == 0)
        dropped_ += frames;
}

}  // namespace engine
