#pragma once
// What the two consent managers share: one live instance per class (a later
// one removes itself), the ready event `onGameReadyToInit`, and the slot
// through which the ready signal reaches the main thread: whatever stores
// into `functionMustCallFromMainThread` (the social SDK's thread, or the
// main thread) is run by the next per-frame update, once.

#include <memory>

#include "engine/content/callback_list.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/services/main_thread_slot.h"

template <class T>
class ConsentManager : public engine::Component {
  public:
    engine::CallbackList onGameReadyToInit;  // authored
    // Shared with the social SDK's callback, which may outlive this component.
    std::shared_ptr<engine::MainThreadSlot> functionMustCallFromMainThread = std::make_shared<engine::MainThreadSlot>();

    // The live instance, or null.
    static T* Instance() { return instance_.get(); }

    void update() override {
        if (auto pending = functionMustCallFromMainThread->take()) pending();
    }

  protected:
    // False, with this component on its way out, when another is alive.
    bool registerInstance() {
        if (instance_ && instance_.get() != this) {
            setEnabled(false);
            engine().destroy(*this);
            return false;
        }
        instance_ = static_cast<T*>(this);
        return true;
    }

    // Any thread: schedules the ready event. Only `self`'s own update runs
    // what it stores, so `self` is never used after it is gone.
    static void MoveToGameInit(engine::MainThreadSlot& slot, T* self) {
        slot.store([self] { self->onGameReadyToInit.invoke(); });
    }

  private:
    static inline engine::Handle<T> instance_;
};
