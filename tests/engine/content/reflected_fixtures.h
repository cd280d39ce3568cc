#pragma once
// Components and records registered for the template, scene and JSON tests.

#include <string>
#include <vector>

#include "engine/content/asset.h"
#include "engine/content/callback_list.h"
#include "engine/content/template.h"
#include "engine/core/component.h"

namespace fixtures {

enum class Mood { calm = 0, cheerful = 3, grumpy = 7 };

struct Hinge {
    float angle = 0;
    std::vector<int> stops;
};

struct Palette {
    std::string name;
    std::vector<engine::Color> colors;
};

class Door : public engine::Component {
  public:
    int speed = 1;
    float weight = 0;
    bool locked = false;
    std::string label;
    Mood mood = Mood::calm;
    engine::Vec3 offset;
    engine::Color tint;
    Hinge hinge;
    std::vector<Hinge> spares;
    engine::Handle<engine::SceneObject> knob;
    engine::CallbackList onOpen;
    engine::Asset<Palette> palette;

    // What awake saw, to show that fields are set before it runs.
    std::string knobNameAtAwake;
    std::vector<std::string> calls;

    void awake() override { knobNameAtAwake = knob ? knob->name() : "(none)"; }
    void Open() { calls.push_back("Open"); }
    void OpenBy(int n) { calls.push_back("OpenBy " + std::to_string(n)); }
    void Say(std::string s) { calls.push_back("Say " + s); }
};

class Bell : public engine::Component {
  public:
    engine::Handle<Door> door;
    int rings = 0;
    void Ring() { ++rings; }
};

// Holds templates in an asset field, as a level list does.
class Crate : public engine::Component {
  public:
    std::vector<engine::Asset<engine::Template>> contents;
};

}  // namespace fixtures
