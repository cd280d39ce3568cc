#pragma once
// The timeline player: plays a timeline asset (timeline_asset.h) on the
// objects below its own object and calls the signal bindings of its object
// (signal_receiver.h) when playback passes a marker.
//
// Timing. The player is stepped in the timeline phase of every frame (after
// routines and tweens, before late update) while it is enabled on an active
// object. A playing player's time is the scaled time that has passed since the
// frame in which play() was called, pauses left out: in that frame it shows
// time 0, so it ends in the same frame as a routine that began waiting the
// timeline's duration when it called play(). The time scale slows it like
// every other scaled wait. Routines run before timelines, so a routine that
// replaces the clip when its wait is over does so before the clip's last
// frame is applied: markers within a frame of the end never fire then.
// Authors keep markers at least 0.05 s before the end of such clips.
//
// Each step first applies every track at the new time, then fires the markers
// the playhead passed, in time order: those with previous time < t <= new
// time, and from 0 included on the first step after play() (or from the time
// given to setTime()). Markers fire only while playing. An action that
// calls stop(), play(), setTime() or assigns another asset ends the markers
// of the running step; one that pauses does not, since the playhead is
// already past them.
//
// At the end of the timeline, by wrapMode:
//   Hold  the playhead stays at the end, still playing, and the last frame is
//         applied every frame.
//   Loop  the playhead goes back to 0 and playback goes on; each pass fires
//         the markers again (a marker at the end and one at 0 both fire when
//         a pass ends). A timeline of duration 0 holds.
//   None  the last frame is applied and its markers fire; then the player
//         stops (time 0) and what its tracks animated returns to the values it
//         had when play() was called, as if the cut-scene had never held.
// stop() and a new asset leave objects as the last frame left them; a paused
// or stopped player applies nothing until it plays again (or evaluate()).
//
// A track whose object is missing, or lacks the component its channel needs,
// gets one warning when the asset is first played and is skipped.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/asset.h"
#include "engine/core/component.h"
#include "engine/core/time.h"
#include "engine/timeline/timeline_asset.h"

namespace engine {

class TimelineSystem;
namespace detail {
struct TrackBinding;
}

enum class WrapMode : std::uint8_t { Hold, Loop, None };
enum class PlayState : std::uint8_t { Stopped, Playing, Paused };

class TimelinePlayer : public Component {
  public:
    TimelinePlayer();
    ~TimelinePlayer() override;

    // Authored. Assigning another asset, here or with setAsset(), stops
    // playback; play() then plays the new one.
    Asset<TimelineAsset> playableAsset;
    // Plays when the object first becomes active.
    bool playOnAwake = false;
    WrapMode wrapMode = WrapMode::Hold;

    void setAsset(Asset<TimelineAsset> asset);
    // From the start. Without an asset: a warning, and nothing plays.
    void play();
    void play(Asset<TimelineAsset> asset);
    // Back to time 0; nothing is applied until the next play().
    void stop();
    // Only a playing player pauses, and only a paused one resumes.
    void pause();
    void resume();
    // Pauses, and cues `next`: the next resume() plays it from its start
    // instead of going on. For a cut-scene that halts until the player taps
    // and then moves on to the next one; authored as a signal action whose
    // argument, a resource path, is loaded with the template that holds it.
    // play(), stop() and a new asset drop the cue; an empty one gives a plain
    // pause.
    void pauseThenPlay(const Asset<TimelineAsset>& next);

    // Seconds from the start of the timeline.
    double time() const;
    // Moves the playhead (clamped to the timeline) without firing the markers
    // in between; markers at `seconds` fire when playback next advances.
    void setTime(double seconds);
    // The asset's duration in seconds; 0 without an asset.
    double duration() const;
    PlayState state() const;
    bool isPlaying() const { return state() == PlayState::Playing; }
    // Applies every track at time() now, whatever the state.
    void evaluate();
    // Makes room to bind the tracks of `asset`, so that playing it later, in
    // the middle of play, allocates nothing: for the clips a level or a
    // mini-game will play, when it is made.
    void reserveFor(const Asset<TimelineAsset>& asset);

    void awake() override;
    void onEnable() override;
    void onDisable() override;

  private:
    friend class TimelineSystem;
    // The timeline phase of one frame.
    void tick(const TimeState& time);
    bool assetChanged() const { return playableAsset.shared() != bound_; }
    // Takes in a newly assigned asset: stops, and drops the old bindings.
    void syncAsset();
    void bind();
    void apply(double t);
    void fireMarkers(const TimelineAsset& asset, double from, double to, bool includeFrom, std::uint64_t generation);

    std::shared_ptr<const TimelineAsset> bound_;
    Asset<TimelineAsset> cued_;
    std::vector<detail::TrackBinding> bindings_;
    bool bindingsReady_ = false;
    PlayState state_ = PlayState::Stopped;
    double time_ = 0;
    bool fromInclusive_ = false;
    std::uint64_t playFrame_ = 0;
    // Changes whenever play, stop, setTime or a new asset make the markers
    // of a running step stale.
    std::uint64_t generation_ = 0;
};

}  // namespace engine
