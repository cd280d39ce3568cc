#pragma once
// The level sequence runner: the one behaviour of the six level scripts. It
// plays the opening clips on the level's timeline player, then walks the
// level's chain of steps (choice points, clip sequences, a scripted
// mini-game) through one follow-up slot, and reports the level complete at
// the end. Each level script derives from it, gives its settings and
// reflects the fields and operations its story uses (Level_1.h ... Level_6.h).
//
// Timing, in seconds of scaled time (the time scale stretches every wait):
// - opening: each clip lasts its duration; its bubble opens with it.
// - other sequences: with clip bubbles on, a clip lasts duration + hold -
//   delay, its bubble opening `dialogueDelay` after the clip starts; with
//   them off, exactly its duration and no bubble.
// - an empty sequence runs the follow-up slot at once, in the same frame.
// One story thread at a time: starting a sequence, showing a choice point or
// starting the scripted mini-game ends a sequence that is still running, so
// that a cut-scene calling a step mid-sequence cannot leave two sequences or
// a sequence beside a choice point.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/timeline/timeline_player.h"
#include "engine/ui/canvas.h"
#include "game/shared/ILevel.h"
#include "game/shared/LevelData.h"

class LevelRunner : public engine::Component, public ILevel {
  public:
    // Authored in the level template; each level uses the ones its story needs.
    engine::Handle<engine::Canvas> canvas;                                 // switched to the UI camera at start
    engine::Handle<engine::TimelinePlayer> diractor;                       // plays every clip of the level
    std::vector<PlayableData> playablesList;                               // the opening
    ChoiceData choicesData;                                                // the first choice point
    std::vector<PlayableData> playablesList_two;                           // the second sequence
    ChoiceData choicesData_two;                                            // the second choice point
    std::vector<PlayableData> playablesList_three;                         // the third sequence
    std::vector<DialogueData> timeLineDialogues;                           // opened in turn by showDialogue
    EnumClass::MiniGametype miniGameType = EnumClass::MiniGametype::none;  // the scripted mini-game
    std::vector<PlayableData> playable_minigame;                           // played when it is won
    std::vector<engine::Handle<engine::SceneObject>> enableObjects;        // active during it
    std::vector<engine::Handle<engine::SceneObject>> disableObjects;       // inactive during it

    // ILevel
    void InitLevel() override;
    engine::SceneObject* getObject() override { return &object(); }
    engine::TimelinePlayer* getDirector() override { return diractor.get(); }

    // The choice panel's callback: `index` is the picked option's position in
    // the choice point shown last.
    void OnChoiceOneSelected(int index);

    // Steps: each puts its successor (the level's chain) into the follow-up
    // slot, then does its work.
    void playChoices_one();
    void playPlayables_two();
    void playChoices_two();
    void playPlayables_three();
    // The last step: level complete, then the bubble closed.
    void finishLevel();

    // Cut-scene operations, called through signal markers.
    // The next entry of timeLineDialogues; past the last, nothing (one warning).
    void showDialogue();
    void closeDialogue();
    void slowTime();       // time scale 0.5
    void normalTime();     // time scale 1
    void SpeakDialogue();  // the voice line audio_lvl2_01

  protected:
    enum class Step : std::uint8_t {
        none,
        playChoices_one,
        playPlayables_two,
        playChoices_two,
        playPlayables_three,
        scriptedMiniGame,
        finishLevel,
    };
    static constexpr std::size_t kStepCount = 7;

    struct Settings {
        // Whether sequences honour their clips' bubbles, delays and holds.
        bool clipBubbles = true;
        // Each step's successor, as {step, successor} pairs; the scripted
        // mini-game is always followed by finishLevel.
        std::vector<std::pair<Step, Step>> chain;
        // The scripted mini-game step's instruction text and whether it
        // closes the open bubble first.
        std::string miniGameText;
        bool closesBubbleFirst = false;
        // Picking an option with exactly this text sets timeLineDialogueIndex
        // to optionHookIndex; empty: no hook.
        std::string optionHookText;
        int optionHookIndex = 0;
    };
    explicit LevelRunner(Settings settings);

    // The scripted mini-game step (`LoadMiniGame` or `loadMiniGame`).
    void runScriptedMiniGame();

    engine::Routine startLevelProgrestion();
    // `list` is one of this runner's own, or the playables of `option`,
    // which names it in warnings. Read only while it is the running
    // sequence: a newer one ends it before it reads the list again.
    engine::Routine PlayPlayables(const std::vector<PlayableData>& list, const Choices* option = nullptr);
    void playChoices(ChoiceData& choiceData);

    int timeLineDialogueIndex = 0;

  private:
    void run(Step step);
    void setNext(Step after);
    void runFollowUp();
    void startSequence(const std::vector<PlayableData>& list, const Choices* option = nullptr);
    // Ends any running sequence; returns the new sequence's number.
    std::uint64_t takeOver();
    float clipLength(const PlayableData& clip, const std::vector<PlayableData>& list, const Choices* option,
                     std::size_t position);
    std::string listName(const std::vector<PlayableData>& list, const Choices* option) const;
    void playClip(const PlayableData& clip);
    void switchObjects(bool duringMiniGame);
    std::function<void()> scriptedGameWon();

    Settings settings_;
    // Made at the level's start and handed to the mini-game handler, so
    // that opening the scripted game allocates nothing.
    std::function<void()> scriptedGameWon_;
    std::array<Step, kStepCount> next_{};
    // The follow-up slot: what runs when the current sequence ends.
    Step onCompleteNext = Step::none;
    ChoiceData* currentChoiceData = nullptr;
    std::uint64_t sequence_ = 0;  // the running sequence's number; older ones end at their next resume
    bool warnedDialoguesRunOut_ = false;
};
