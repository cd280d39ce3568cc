/*
 * Starts mini-games from templates, one at a time, and removes a game after it is won.
 * LoadMiniGame stores a request and waits 0.2 s, createPending frees the slot, and create
 * instantiates the template and gives the game a win callback that runs the caller's action and
 * then the closing effects. The template path is also worked out while content is read, so that
 * the template is listed as an asset ahead of its use. pending_, activeMiniGame and finished_
 * carry the state between these steps.
 */
#include "game/minigames/MiniGameHandler.h"

#include <algorithm>

#include "engine/content/reflection.h"
#include "engine/content/resources.h"
#include "engine/content/scene_preparation.h"
#include "engine/content/template.h"
#include "engine/core/log.h"
#include "engine/tween/tween.h"
#include "game/audio/AudioManager.h"
#include "game/minigames/IMiniGames.h"
#include "game/shared/ILevelManager.h"
#include "game/shared/StoryEvents.h"
#include "game/toolkit/DeveloperButtons.h"

using namespace engine;
using Type = EnumClass::MiniGametype;

namespace {
// The folder named by the last handler a load listed, for the level the
// gameplay scene starts with: it is listed before the scene's objects exist.
struct ListedFolder {
    // Compared by address with the asking engine, so a folder noted for one engine is not used for
    // another.
    const Engine* engine = nullptr;
    std::string folder;
};
ListedFolder& listedFolder() {
    static ListedFolder f;
    return f;
}

void noteFolder(const Json& fields, Engine& engine, ScenePreparation&) {
    auto folder = fields.find("fileLocation");
    if (folder == fields.end() || !folder->is_string()) return;  // reported where the scene is read
    listedFolder() = {&engine, folder->get<std::string>()};
}

// The value is not read; initialising it is what registers noteFolder.
[[maybe_unused]] const bool kFolderPreparer = addComponentPreparer("MiniGameHandler", noteFolder);
}  // namespace

// A live handler's folder comes first, then the one noted for the same engine. Folder and name are
// joined with no separator, so "games/" and a type named "cut" give "games/cut", while "games"
// would give "gamescut".
std::optional<std::string> MiniGameHandler::templatePath(Engine& engine, Type type) {
    if (type == Type::none) return std::nullopt;
    std::string folder;
    if (auto* handler = engine.findObjectOfType<MiniGameHandler>())
        folder = handler->fileLocation;
    else if (listedFolder().engine == &engine)
        folder = listedFolder().folder;
    else
        return std::nullopt;
    std::string path = folder + EnumClass::name(type);
    if (!isSafeResourcePath(path)) return std::nullopt;
    return path;
}

// When the context collects assets, reading the value also lists the game's template, so a field
// of this type brings its template with it. Without a path, as for none, nothing is listed.
void engine::FieldTraits<Type>::read(const Json& v, Type& out, ReadContext& ctx) {
    out = static_cast<Type>(detail::readEnum(typeid(Type), typeid(Type).name(), v, ctx));
    if (!ctx.listAsset) return;
    if (auto path = MiniGameHandler::templatePath(ctx.engine ? *ctx.engine : Engine::current(), out))
        ctx.listAsset(typeid(Template), *path);
}

Json engine::FieldTraits<Type>::write(Type v, WriteContext&) {
    return detail::writeEnum(typeid(Type), static_cast<std::int64_t>(v));
}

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

// Two slots with room for 96 characters of text are made ahead; a third request waiting at once
// grows the list.
void MiniGameHandler::awake() {
    pending_.resize(2);
    for (Pending& p : pending_) p.msg.reserve(96);
}

void MiniGameHandler::onDestroy() {
    // A waiting call holds a raw this, so it must be cancelled; a slot with request 0 has no call
    // waiting.
    for (Pending& p : pending_)
        if (p.request) Tween::cancel(p.wait);
}

void MiniGameHandler::LoadMiniGame(Type type, std::function<void()> onCompleteEvent, std::string_view _msg) {
    auto slot = std::find_if(pending_.begin(), pending_.end(), [](const Pending& p) { return p.request == 0; });
    if (slot == pending_.end()) slot = pending_.insert(pending_.end(), Pending{});
    // The number, and not the slot's position, identifies the request, since slots are reused and
    // 0 means free.
    slot->request = ++lastRequest_;
    slot->type = type;
    slot->done = std::move(onCompleteEvent);
    // Copied, because the caller's text may be gone when the wait ends.
    slot->msg.assign(_msg);
    // Small enough to be held inline: the wait is cancelled if the handler goes first.
    slot->wait = Tween::delayedCall(object(), 0.2f, [this, request = slot->request] { createPending(request); }).id();
}

void MiniGameHandler::createPending(std::uint64_t request) {
    auto it =
        std::find_if(pending_.begin(), pending_.end(), [request](const Pending& p) { return p.request == request; });
    if (it == pending_.end()) return;
    const Type type = it->type;
    // Taken out before create runs: a request made from there may grow pending_ and leave the
    // iterator dangling.
    std::function<void()> done = std::move(it->done);
    const std::string msg = it->msg;  // create() may start another request into this slot
    it->request = 0;
    it->done = nullptr;
    create(type, std::move(done), msg);
}

void MiniGameHandler::create(Type type, std::function<void()> onCompleteEvent, const std::string& msg) {
    SceneObject* parent =
        (type == Type::CutTheSack_minigame || type == Type::FindKey_MINIGAME) ? gameobjectParent.get() : uiParent.get();
    std::string path = fileLocation + EnumClass::name(type);
    // Made ready with the level that opens it; a game loaded only now makes
    // this frame long.
    if (!engine().resources().holds(typeid(Template), path)) {
        if (const ILevelManager* levels = engine().findObjectOfType<ILevelManager>())
            Log::warning("Level " + std::to_string(levels->GetLevelNumber()) + " opens the mini-game " +
                         EnumClass::name(type) + ", which was not made ready with it; loading it now.");
        else
            Log::warning("The mini-game " + EnumClass::name(type) +
                         " was not made ready with a level; loading it now.");
    }
    auto tpl = engine().resources().loadTemplate(path);
    if (!tpl) {
        Log::info("File Not Found");
        activeMiniGame = nullptr;
        return;
    }
    // A won game stays for 0.5 s and does not count as running. If its win asks for another, that
    // one is created after 0.2 s, finds the old game equal to finished_ and leaves it to its own
    // removal.
    SceneObject* running = activeMiniGame.get();
    if (running && running != finished_.get()) {
        // One game at a time: the one asked for last replaces it, and the
        // replaced game's win, should it still come, does nothing.
        Log::warning("The mini-game " + EnumClass::name(type) + " was started while " + running->name() +
                     " was running; " + running->name() + " is removed unfinished.");
        engine().destroy(*running);
    }
    SceneObject* game = engine().resources().instantiate(*tpl, parent);
    // Set before init, so that the win callback recognises this game even if init were to win at
    // once.
    activeMiniGame = game;
    if (!game) return;  // the template's own error is in the log
    StoryEvents::MiniGameStart(type, msg);
    std::function<void()> close = closeCurrentMiniGame();
    std::function<void()> list = [self = Handle<MiniGameHandler>(this), made = Handle<SceneObject>(game),
                                  caller = std::move(onCompleteEvent), close, type] {
        if (!self || !made || self->activeMiniGame.get() != made.get()) return;
        StoryEvents::MiniGameWon(type);
        // The caller goes first. A new game it asks for is created only after the wait, so
        // activeMiniGame still names this game when close() runs.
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
            // Switched off first, so that an effect still active from an earlier win is activated
            // afresh.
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
    // Built once and passed by value, so testCallback_ stays filled for the next press.
    if (!testCallback_) testCallback_ = [] { Log::info("Mini Game Event Complete Called"); };
    LoadMiniGame(miniGametype, testCallback_, "minigame");
}
