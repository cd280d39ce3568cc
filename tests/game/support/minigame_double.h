#pragma once
// Stands in for a mini-game: it shows nothing and is won by the test, which
// calls `won`. Its component type is "MiniGameDouble".

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "game/minigames/IMiniGames.h"

namespace testsupport {

class MiniGameDouble : public engine::Component, public IMiniGames {
  public:
    std::function<void()> won;
    std::string message;
    void init(std::function<void()> action, std::string msg) override {
        won = std::move(action);
        message = std::move(msg);
    }
};

}  // namespace testsupport
