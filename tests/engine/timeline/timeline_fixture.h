#pragma once
// A level-like object with a timeline player and a signal receiver that writes
// "signal@frame" for every marker it receives, test components with a colour
// and a sprite, and sprite files in memory.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/content/resources.h"
#include "engine/core/color_target.h"
#include "engine/render/sprite.h"
#include "engine/timeline/signal_receiver.h"
#include "engine/timeline/timeline_player.h"
#include "tests/support/engine_test.h"
#include "tests/support/timeline_test_asset.h"

namespace timelinetest {

class Tint : public engine::Component, public engine::ColorTarget {
  public:
    engine::Color value{};
    int sets = 0;
    engine::Color color() const override { return value; }
    void setColor(engine::Color c) override {
        value = c;
        ++sets;
    }
};

class Picture : public engine::Component, public engine::SpriteTarget {
  public:
    engine::Asset<engine::Sprite> shown;
    int sets = 0;
    const engine::Asset<engine::Sprite>& sprite() const override { return shown; }
    void setSprite(const engine::Asset<engine::Sprite>& s) override {
        shown = s;
        ++sets;
    }
};

// Puts a 1 x 1 PNG at Sprites/<name>.png for each name.
void addSprites(engine::Engine& engine, const std::vector<std::string>& names);

class TimelineTest : public testsupport::EngineTest {
  protected:
    TimelineTest();

    engine::Asset<engine::TimelineAsset> timeline(const std::string& json);
    engine::SceneObject& child(const std::string& name, engine::SceneObject* parent = nullptr) {
        return engine().createObject(name, parent ? parent : &level);
    }
    // Records every marker of these signals as "signal@frame".
    void listen(std::initializer_list<const char*> signals);
    double time() const { return player->time(); }

    engine::SceneObject& level;
    engine::TimelinePlayer* player;
    engine::SignalReceiver* receiver;
    std::vector<std::string> fired;
    int made_ = 0;
};

}  // namespace timelinetest
