#pragma once
// A small level script that walks the level flow until the story levels are
// in: a cut-scene with a bubble, a choice point (an option may open a
// mini-game), then the end of the level.

#include "engine/core/component.h"
#include "engine/timeline/timeline_player.h"
#include "engine/ui/canvas.h"
#include "levels/ILevel.h"
#include "levels/LevelData.h"

class SampleLevel : public engine::Component, public ILevel {
public:
    engine::Handle<engine::Canvas> canvas;
    engine::Handle<engine::TimelinePlayer> diractor;
    PlayableData opening;  // its bubble opens with the clip
    ChoiceData choicesData;

    void InitLevel() override;
    engine::SceneObject* getObject() override { return &object(); }
    engine::TimelinePlayer* getDirector() override { return diractor.get(); }
    void OnChoiceSelected(int index);

private:
    engine::Routine run();
    void finish();
};
