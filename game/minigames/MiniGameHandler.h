#pragma once
// Turns a mini-game type into its template, creates it under the right parent
// 0.2 s after the request, starts it with a completion callback and a message,
// and when it is won lets the caller go on, replays the celebration, plays the
// success sound and removes the game. One game runs at a time: a game started
// while another runs replaces it, and the replaced game never calls back.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/tween/tween.h"
#include "game/shared/EnumClass.h"

class MiniGameHandler : public engine::Component {
  public:
    EnumClass::MiniGametype miniGametype = EnumClass::MiniGametype::none;  // for the test entry
    std::string fileLocation;                      // prefix of every mini-game's resource path, separator included
    engine::Handle<engine::SceneObject> uiParent;  // games on the screen-space UI
    engine::Handle<engine::SceneObject> gameobjectParent;  // games among the scene's objects
    engine::Handle<engine::SceneObject> particle;          // replayed on every success
    engine::Handle<engine::SceneObject> activeMiniGame;    // the game created last

    // Returns at once; the game is created 0.2 s later. Allocates nothing
    // once warmed up when `onCompleteEvent` is moved in and the message is
    // short (a level opening its game in an otherwise quiet frame).
    void LoadMiniGame(EnumClass::MiniGametype type, std::function<void()> onCompleteEvent, std::string_view _msg);
    // A new callback that performs the close step on whatever game is active then.
    std::function<void()> closeCurrentMiniGame();
    void LoadMiniGame_test();

    // The resource path of a mini-game's template in `engine`: the folder of
    // its handler, or while the gameplay scene loads (before the handler
    // exists), of the handler the load has listed. Nothing for `none` or
    // when no handler is known.
    static std::optional<std::string> templatePath(engine::Engine& engine, EnumClass::MiniGametype type);

    void awake() override;
    void onDestroy() override;

  private:
    void create(EnumClass::MiniGametype type, std::function<void()> onCompleteEvent, const std::string& msg);
    void createPending(std::uint64_t request);
    // Requests waiting for their 0.2 s; their slots (and the messages'
    // room) are kept for the next ones.
    struct Pending {
        std::uint64_t request = 0;  // 0: a free slot
        EnumClass::MiniGametype type{};
        std::function<void()> done;
        std::string msg;
        engine::TweenId wait{};
    };
    std::vector<Pending> pending_;
    std::uint64_t lastRequest_ = 0;
    std::function<void()> testCallback_;
    engine::Handle<engine::SceneObject> finished_;  // won, and on its way out
};
