#pragma once
// Whether a bubble covers the face of the one who speaks it, looked at on
// the screen in every frame while it is up: where the level's cut-scene
// puts the speaker. The speaker is the level's visible sprite named after them
// ("Mira"); the characters stand on their pivot, so their face is taken as
// the top third of the sprite, the middle three fifths across. A bubble that
// hides a third of that or more is a problem. The explorer runs it on every
// walk.

#include <set>
#include <string>
#include <vector>

#include "engine/events/events.h"

class BubbleFaceCheck {
  public:
    explicit BubbleFaceCheck(engine::Engine& engine);
    ~BubbleFaceCheck();
    BubbleFaceCheck(const BubbleFaceCheck&) = delete;
    BubbleFaceCheck& operator=(const BubbleFaceCheck&) = delete;

    // Call after each frame: looks at the bubble on the screen.
    void afterFrame();
    // "level 2: the bubble of Tomas "Who goes there?" covers Tomas's face", each once.
    const std::vector<std::string>& problems() const { return problems_; }

  private:
    struct Pending {
        int level;
        std::string speaker, text;
    };
    engine::Engine& engine_;
    engine::EventHub& hub_;
    engine::EventHub::ListenerId id_;
    int level_ = 0;
    std::vector<Pending> pending_;
    Pending shown_;  // the bubble on the screen, while showing_
    bool showing_ = false;
    std::set<std::string> seen_;
    std::vector<std::string> problems_;
};
