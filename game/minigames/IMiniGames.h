#pragma once
// The contract of a mini-game, looked up on the root of its template.

#include <functional>
#include <string>

class IMiniGames {
  public:
    virtual ~IMiniGames() = default;
    // `action` is what the game calls, once, when it is won; `msg` the
    // instruction text it shows.
    virtual void init(std::function<void()> action, std::string msg) = 0;
};
