#pragma once
// The contract of a level script, through which the level manager starts a
// level and the mini-games reach its cut-scene player.

namespace engine {
class SceneObject;
class TimelinePlayer;
}  // namespace engine

class ILevel {
  public:
    virtual ~ILevel() = default;
    // Starts the level; called once, right after the level object is made.
    virtual void InitLevel() = 0;
    // The scene object that carries the script: the root of the level object.
    virtual engine::SceneObject* getObject() = 0;
    // The level's timeline player.
    virtual engine::TimelinePlayer* getDirector() = 0;
};
