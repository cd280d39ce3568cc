#include "minigames/MiniGameHandler.h"

#include "audio/AudioManager.h"
#include "core/StoryEvents.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/resources.h"
#include "toolkit/DeveloperButtons.h"
#include "engine/core/template.h"
#include "engine/tween/tween.h"
#include "minigames/IMiniGames.h"

using namespace engine;
using Type = EnumClass::MiniGametype;

ENGINE_REFLECT_COMPONENT(MiniGameHandler) {
    type.field("miniGametype", &MiniGameHandler::miniGametype);
    type.field("fileLocation", &MiniGameHandler::fileLocation);
    type.field("uiParent", &MiniGameHandler::uiParent);
    type.field("gameobjectParent", &MiniGameHandler::gameobjectParent);
    type.field("particle", &MiniGameHandler::particle);
    type.method("LoadMiniGame_test", &MiniGameHandler::LoadMiniGame_test);
}

// Developer buttons.
BUTTON_INSPECTOR(MiniGameHandler, LoadMiniGame_test);

void MiniGameHandler::LoadMiniGame(Type type, std::function<void()> onCompleteEvent, std::string _msg) {
    Handle<MiniGameHandler> self(this);
    Tween::delayedCall(object(), 0.2f, [self, type, done = std::move(onCompleteEvent), msg = std::move(_msg)] {
        if (self) self->create(type, done, msg);
    });
}

void MiniGameHandler::create(Type type, std::function<void()> onCompleteEvent, const std::string& msg) {
    SceneObject* parent = (type == Type::CutTheSack_minigame || type == Type::FindKey_MINIGAME)
                              ? gameobjectParent.get()
                              : uiParent.get();
    std::string path = fileLocation + EnumClass::name(type);
    auto tpl = engine().resources().loadTemplate(path);
    if (!tpl) {
        Log::info("File Not Found");
        activeMiniGame = nullptr;
        return;
    }
    SceneObject* running = activeMiniGame.get();
    if (running && running != finished_.get()) {
        // One game at a time: the one asked for last replaces it, and the
        // replaced game's win, should it still come, does nothing.
        Log::warning("The mini-game " + EnumClass::name(type) + " was started while " + running->name() +
                     " was running; " + running->name() + " is removed unfinished.");
        engine().destroy(*running);
    }
    SceneObject* game = engine().resources().instantiate(*tpl, parent);
    activeMiniGame = game;
    if (!game) return;  // the template's own error is in the log
    StoryEvents::MiniGameStart(type, msg);
    std::function<void()> close = closeCurrentMiniGame();
    std::function<void()> list = [self = Handle<MiniGameHandler>(this), made = Handle<SceneObject>(game),
                                  caller = std::move(onCompleteEvent), close, type] {
        if (!self || !made || self->activeMiniGame.get() != made.get()) return;
        StoryEvents::MiniGameWon(type);
        if (caller) caller();
        close();
    };
    IMiniGames* contract = game->getComponent<IMiniGames>();
    if (!contract) {
        Log::error(tpl->file() + ": the root of the mini-game '" + path +
                   "' has no mini-game component, so it can never be won; add the game's component to its root.");
        return;
    }
    contract->init(std::move(list), msg);
}

std::function<void()> MiniGameHandler::closeCurrentMiniGame() {
    return [self = Handle<MiniGameHandler>(this)] {
        if (!self) return;
        if (SceneObject* p = self->particle.get()) {
            p->setActive(false);
            p->setActive(true);
        }
        AudioManager::Instance()->PlaySFX(EAudio::SFX_TaskComplete, HapticKind::Success);
        if (SceneObject* game = self->activeMiniGame.get()) {
            self->finished_ = game;
            self->engine().destroy(*game, 0.5f);
        }
    };
}

void MiniGameHandler::LoadMiniGame_test() {
    if (!testCallback_) testCallback_ = [] { Log::info("Mini Game Event Complete Called"); };
    LoadMiniGame(miniGametype, testCallback_, "minigame");
}
