/*
 * Drives a level's story as a chain of steps, each of which stores its successor and then starts
 * clips, a choice point or a mini-game. Clip sequences are coroutines that wait out each clip and
 * run the stored successor after the last one. Choices and mini-games end in callbacks that start
 * another sequence, which leads back to the same slot. A running number decides which sequence is
 * current: whatever takes over raises it, and an older coroutine sees the difference when it
 * resumes and quits without running the successor.
 */
#include "game/levels/LevelRunner.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/minigames/MiniGameHandler.h"
#include "game/toolkit/CustomUtlity.h"
#include "game/ui/panels/ChoicePanel.h"
#include "game/ui/panels/LoadPanel.h"

using namespace engine;

namespace {

constexpr const char* kBubble = "Dialoguepopup";

bool shows(const DialogueData& d) {
    return d.dialogueType != EnumClass::DialogueType::none;
}

// Dereferences both the game manager and its panel loader unchecked, so both must exist before any
// bubble or panel is opened or closed.
LoadPanel& panels() {
    return *GameManager::Instance()->panelLoader;
}

}  // namespace

// Flattens the chain into an array indexed by step. A step the chain leaves out keeps none as its
// successor, and the story stops after it. The mini-game's entry is written last so that it
// overrides whatever the chain says.
LevelRunner::LevelRunner(Settings settings) : settings_(std::move(settings)) {
    next_.fill(Step::none);
    for (auto [step, successor] : settings_.chain) next_[static_cast<std::size_t>(step)] = successor;
    next_[static_cast<std::size_t>(Step::scriptedMiniGame)] = Step::finishLevel;
}

void LevelRunner::InitLevel() {
    Log::info("Init level called : " + object().name());
    if (diractor) {
        // Room for every clip's tracks now, so that no clip allocates when it starts.
        auto reserve = [&](const std::vector<PlayableData>& list) {
            for (const PlayableData& clip : list) diractor->reserveFor(clip.playableClip);
        };
        for (const auto* list : {&playablesList, &playablesList_two, &playablesList_three, &playable_minigame})
            reserve(*list);
        for (const ChoiceData* point : {&choicesData, &choicesData_two})
            for (const Choices& option : point->choices) reserve(option.playables);
    }
    if (miniGameType != EnumClass::MiniGametype::none) scriptedGameWon_ = scriptedGameWon();
    // The opening is not a step and has no entry in the chain, so its successor is set by hand. It
    // must be in place before the routine starts, since an empty opening runs it at once.
    onCompleteNext = Step::playChoices_one;
    startRoutine(startLevelProgrestion());
    if (canvas) {
        canvas->renderMode = Canvas::RenderMode::Camera;
        canvas->camera = GameManager::Instance()->uiCamera;
    }
}

// --- the chain -------------------------------------------------------------

void LevelRunner::run(Step step) {
    switch (step) {
        case Step::none:
            break;
        case Step::playChoices_one:
            playChoices_one();
            break;
        case Step::playPlayables_two:
            playPlayables_two();
            break;
        case Step::playChoices_two:
            playChoices_two();
            break;
        case Step::playPlayables_three:
            playPlayables_three();
            break;
        case Step::scriptedMiniGame:
            runScriptedMiniGame();
            break;
        case Step::finishLevel:
            finishLevel();
            break;
    }
}

// Steps call this before their work. With an empty clip list the follow-up runs immediately, and a
// slot still naming the current step would start that step again without end.
void LevelRunner::setNext(Step after) {
    onCompleteNext = next_[static_cast<std::size_t>(after)];
}

void LevelRunner::runFollowUp() {
    run(onCompleteNext);
}

void LevelRunner::playChoices_one() {
    setNext(Step::playChoices_one);
    playChoices(choicesData);
}

void LevelRunner::playPlayables_two() {
    setNext(Step::playPlayables_two);
    startSequence(playablesList_two);
}

void LevelRunner::playChoices_two() {
    setNext(Step::playChoices_two);
    playChoices(choicesData_two);
}

void LevelRunner::playPlayables_three() {
    setNext(Step::playPlayables_three);
    startSequence(playablesList_three);
}

void LevelRunner::finishLevel() {
    GameManager::Instance()->levelManager->LevelComplete();
    closeDialogue();
}

// --- sequences -------------------------------------------------------------

std::uint64_t LevelRunner::takeOver() {
    // If sequence 3 is waiting when a choice point opens, the number becomes 4; on resuming, 3 no
    // longer matches and returns.
    return ++sequence_;
}

void LevelRunner::startSequence(const std::vector<PlayableData>& list, const Choices* option) {
    startRoutine(PlayPlayables(list, option));
}

// Recognises a list by its address, so callers must pass the member itself and not a copy. The
// option is tested first because its playables are none of these members.
std::string LevelRunner::listName(const std::vector<PlayableData>& list, const Choices* option) const {
    if (option) return "the playables of \"" + option->choiceText + "\"";
    if (&list == &playablesList) return "playablesList";
    if (&list == &playablesList_two) return "playablesList_two";
    if (&list == &playablesList_three) return "playablesList_three";
    if (&list == &playable_minigame) return "playable_minigame";
    return "a sequence";
}

// A clip without a timeline is given no time, so the story moves on instead of stalling. The
// position in the warning counts from 0.
float LevelRunner::clipLength(const PlayableData& clip, const std::vector<PlayableData>& list, const Choices* option,
                              std::size_t position) {
    if (clip.playableClip) return static_cast<float>(clip.playableClip->duration());
    Log::warning(object().name() + ": clip " + std::to_string(position) + " of " + listName(list, option) +
                 " has no timeline; it counts as 0 s long.");
    return 0;
}

void LevelRunner::playClip(const PlayableData& clip) {
    if (diractor && clip.playableClip) diractor->play(clip.playableClip);
}

Routine LevelRunner::startLevelProgrestion() {
    // Kept in the coroutine's own frame, so it still holds this sequence's number after others
    // have taken over.
    const std::uint64_t mine = takeOver();
    if (diractor) diractor->stop();
    for (std::size_t i = 0; i < playablesList.size(); ++i) {
        const PlayableData& clip = playablesList[i];
        playClip(clip);
        if (settings_.clipBubbles && shows(clip.dialogueData)) panels().LoadDialoguePanel(clip.dialogueData);
        co_await wait::seconds(clipLength(clip, playablesList, nullptr, i));
        // Checked after each wait, before the list or the player is touched again.
        if (mine != sequence_) co_return;
    }
    runFollowUp();
}

// Both the list and the option are held by reference across waits, so they must outlive the
// sequence or be left unread once it has been superseded.
Routine LevelRunner::PlayPlayables(const std::vector<PlayableData>& list, const Choices* option) {
    const std::uint64_t mine = takeOver();
    if (diractor) diractor->stop();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const PlayableData& clip = list[i];
        playClip(clip);
        const float length = clipLength(clip, list, option, i);
        if (!settings_.clipBubbles) {
            co_await wait::seconds(length);
            if (mine != sequence_) co_return;
            continue;
        }
        // For a 5 s clip with delay 2 and hold 1, the bubble opens at 2 s and the next clip starts
        // at 6 s. Without a bubble the clip gets 5 + 1 - 2 = 4 s.
        if (shows(clip.dialogueData)) {
            co_await wait::seconds(clip.dialogueDelay);
            if (mine != sequence_) co_return;
            panels().LoadDialoguePanel(clip.dialogueData);
        }
        // The delay is taken off whether or not a bubble waited for it.
        co_await wait::seconds(length + clip.dialogueHold - clip.dialogueDelay);
        if (mine != sequence_) co_return;
    }
    runFollowUp();
}

// --- choice points ---------------------------------------------------------

void LevelRunner::playChoices(ChoiceData& choiceData) {
    // Has to come before the shuffle: a running sequence may be reading an option's playables, and
    // the shuffle rearranges those options in place.
    takeOver();
    currentChoiceData = &choiceData;
    if (shows(choiceData.dialogueData)) panels().LoadDialoguePanel(choiceData.dialogueData);
    SceneObject* panel = panels().LoadandReturnPanelByName("ChoicePanel", LoadPanel::panelParentType::normal);
    ChoicePanel* choicePanel = panel ? panel->getComponent<ChoicePanel>() : nullptr;
    if (!choicePanel) {
        Log::error(object().name() + ": the choice panel has no ChoicePanel component; the story cannot go on.");
        return;
    }
    Generic::CustomUtlity::Shuffle(choiceData.choices);
    // The buttons may outlive the level, so they hold a handle and a late press does nothing.
    Handle<LevelRunner> self(this);
    for (std::size_t i = 0; i < choiceData.choices.size(); ++i) {
        // Numbered after the shuffle, so the index is both the button's place and the option's
        // position in the list, which is how the pick is looked up.
        choiceData.choices[i].index = static_cast<int>(i);
        choicePanel->AssignPropertiesToButton(static_cast<int>(i), choiceData.choices[i], [self](int index) {
            if (self) self->OnChoiceOneSelected(index);
        });
    }
}

void LevelRunner::OnChoiceOneSelected(int index) {
    if (!currentChoiceData || index < 0 || static_cast<std::size_t>(index) >= currentChoiceData->choices.size()) {
        Log::error(object().name() + ": option " + std::to_string(index) + " is not one of the choice point shown.");
        return;
    }
    const Choices& picked = currentChoiceData->choices[static_cast<std::size_t>(index)];
    Log::info(picked.choiceText);
    // The test for empty text keeps an option that has no text from matching when no hook is set.
    if (!settings_.optionHookText.empty() && picked.choiceText == settings_.optionHookText)
        timeLineDialogueIndex = settings_.optionHookIndex;
    closeDialogue();
    if (picked.minigame == EnumClass::MiniGametype::none) {
        startSequence(picked.playables, &picked);
        return;
    }
    Handle<LevelRunner> self(this);
    // The callback keeps the choice point and the index because currentChoiceData may have changed
    // by the time the game is won. The pointer leads into this runner, so the callback checks the
    // handle before using it.
    ChoiceData* shown = currentChoiceData;
    GameManager::Instance()->miniGameHandler->LoadMiniGame(
        picked.minigame,
        [self, shown, index] {
            if (!self) return;
            const Choices& won = shown->choices[static_cast<std::size_t>(index)];
            self->startSequence(won.playables, &won);
        },
        picked.miniGame_msg);
}

// --- the scripted mini-game ------------------------------------------------

void LevelRunner::switchObjects(bool duringMiniGame) {
    for (auto& o : enableObjects)
        if (o) o->setActive(duringMiniGame);
    for (auto& o : disableObjects)
        if (o) o->setActive(!duringMiniGame);
}

// Takes over first, so a sequence still waiting cannot go on behind the game. The follow-up slot
// is filled before loading, as the winning callback only starts a sequence and relies on the slot
// to reach finishLevel.
void LevelRunner::runScriptedMiniGame() {
    takeOver();
    if (diractor) diractor->pause();
    if (settings_.closesBubbleFirst) closeDialogue();
    switchObjects(true);
    setNext(Step::scriptedMiniGame);
    // InitLevel prepares the callback only when miniGameType is set; otherwise it is made here.
    if (!scriptedGameWon_) scriptedGameWon_ = scriptedGameWon();
    GameManager::Instance()->miniGameHandler->LoadMiniGame(miniGameType, std::move(scriptedGameWon_),
                                                           settings_.miniGameText);
}

std::function<void()> LevelRunner::scriptedGameWon() {
    return [self = Handle<LevelRunner>(this)] {
        if (!self) return;
        self->switchObjects(false);
        // A cut-scene may have left time slowed, which would stretch the waits of the winning
        // sequence.
        Time::setTimeScale(1);
        self->startSequence(self->playable_minigame);
    };
}

// --- cut-scene operations --------------------------------------------------

void LevelRunner::showDialogue() {
    // With three entries, the fourth call finds index 3 and warns; later ones stay silent. An
    // empty list never warns.
    if (timeLineDialogueIndex < 0 || static_cast<std::size_t>(timeLineDialogueIndex) >= timeLineDialogues.size()) {
        if (!timeLineDialogues.empty() && !warnedDialoguesRunOut_) {
            warnedDialoguesRunOut_ = true;
            Log::warning(object().name() + ": showDialogue called for entry " + std::to_string(timeLineDialogueIndex) +
                         " of timeLineDialogues, which has " + std::to_string(timeLineDialogues.size()) +
                         "; nothing is shown.");
        }
        return;
    }
    closeDialogue();
    panels().LoadDialoguePanel(timeLineDialogues[static_cast<std::size_t>(timeLineDialogueIndex)]);
    // Advanced only after an entry is shown, so a picked option's hook index names the very next
    // entry to open.
    ++timeLineDialogueIndex;
}

void LevelRunner::closeDialogue() {
    panels().ClosePrefab(std::string(kBubble));
}

void LevelRunner::slowTime() {
    // Sequence waits run on scaled time, so a 4 s wait now takes 8 s of real time until the scale
    // is set back.
    Time::setTimeScale(0.5f);
}

void LevelRunner::normalTime() {
    Time::setTimeScale(1);
}

void LevelRunner::SpeakDialogue() {
    // Without an audio manager the line is skipped and the cut-scene carries on.
    if (AudioManager* audio = AudioManager::Instance())
        audio->Play(EAudio::audio_lvl2_01, 1, false, AudioManager::AudioType::Sound);
}
