/*
 * Runs one level as a coroutine. InitLevel starts run, which plays the opening clip and bubble,
 * waits them out, then shows the question and binds the choice panel's buttons. A button's
 * callback comes back through OnChoiceSelected, which either ends the level or starts a mini-game
 * whose win ends it. The callbacks carry positions in choicesData.choices, so that list must keep
 * its order once the buttons are bound.
 */
#include "levels/SampleLevel.h"

#include "core/GameManager.h"
#include "core/LevelManager.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "minigames/MiniGameHandler.h"
#include "toolkit/CustomUtlity.h"
#include "ui/panels/ChoicePanel.h"
#include "ui/panels/LoadPanel.h"

using namespace engine;

ENGINE_REFLECT_COMPONENT(SampleLevel) {
    type.field("canvas", &SampleLevel::canvas);
    type.field("diractor", &SampleLevel::diractor);
    type.field("opening", &SampleLevel::opening);
    type.field("choicesData", &SampleLevel::choicesData);
}

void SampleLevel::InitLevel() {
    Log::info("Init level called : " + object().name());
    startRoutine(run());
    if (canvas) {
        canvas->renderMode = Canvas::RenderMode::Camera;
        canvas->camera = GameManager::Instance()->uiCamera;
    }
}

Routine SampleLevel::run() {
    LoadPanel& panels = *GameManager::Instance()->panelLoader;
    if (diractor && opening.playableClip) diractor->play(opening.playableClip);
    if (opening.dialogueData.dialogueType != EnumClass::DialogueType::none) panels.LoadDialoguePanel(opening.dialogueData);
    double length = opening.playableClip ? opening.playableClip->duration() : 0;
    // A missing clip counts as 0 s, so the bubble still gets its hold. A 4 s clip with a hold of
    // 1.5 resumes here after 5.5 s.
    co_await wait::seconds(static_cast<float>(length) + opening.dialogueHold);

    if (choicesData.dialogueData.dialogueType != EnumClass::DialogueType::none)
        panels.LoadDialoguePanel(choicesData.dialogueData);
    SceneObject* panel = panels.LoadandReturnPanelByName("ChoicePanel", LoadPanel::panelParentType::normal);
    ChoicePanel* choices = panel ? panel->getComponent<ChoicePanel>() : nullptr;
    if (!choices) co_return;
    // Shuffled in place before the indices are given out; shuffling later would make a button
    // report another option's position.
    Generic::CustomUtlity::Shuffle(choicesData.choices);
    Handle<SampleLevel> self(this);
    for (std::size_t i = 0; i < choicesData.choices.size(); ++i) {
        choicesData.choices[i].index = static_cast<int>(i);
        choices->AssignPropertiesToButton(static_cast<int>(i), choicesData.choices[i], [self](int index) {
            if (self) self->OnChoiceSelected(index);
        });
    }
}

void SampleLevel::OnChoiceSelected(int index) {
    // at() throws on an index outside the list, and a negative one becomes huge in the cast and
    // throws too.
    const Choices& picked = choicesData.choices.at(static_cast<std::size_t>(index));
    Log::info(picked.choiceText);
    GameManager::Instance()->panelLoader->ClosePrefab(std::string("Dialoguepopup"));
    if (picked.minigame == EnumClass::MiniGametype::none) {
        finish();
        return;
    }
    Handle<SampleLevel> self(this);
    GameManager::Instance()->miniGameHandler->LoadMiniGame(picked.minigame, [self] {
        if (self) self->finish();
    }, picked.miniGame_msg);
}

void SampleLevel::finish() { GameManager::Instance()->levelManager->LevelComplete(); }
