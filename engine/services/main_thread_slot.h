#pragma once
// A slot for one pending callback, the hand-off from a service's worker
// thread to the main thread: any thread stores, the main thread takes and
// runs. Storing and taking are each one atomic exchange of a pointer, so
// neither waits for the other; a callback stored while another is still
// pending replaces it. Share the slot (std::shared_ptr) with the worker's
// callback, so that it stays valid when its owner is gone first.

#include <atomic>
#include <functional>
#include <memory>

namespace engine {

class MainThreadSlot {
  public:
    using Callback = std::function<void()>;

    MainThreadSlot() = default;
    MainThreadSlot(const MainThreadSlot&) = delete;
    MainThreadSlot& operator=(const MainThreadSlot&) = delete;
    ~MainThreadSlot() { delete pending_.exchange(nullptr); }

    // Any thread.
    void store(Callback callback) {
        auto* fresh = new Callback(std::move(callback));
        delete pending_.exchange(fresh, std::memory_order_acq_rel);
    }
    // Main thread: the pending callback, which leaves the slot, or an empty one.
    Callback take() {
        std::unique_ptr<Callback> taken(pending_.exchange(nullptr, std::memory_order_acq_rel));
        return taken ? std::move(*taken) : Callback{};
    }
    bool pending() const { return pending_.load(std::memory_order_acquire) != nullptr; }

  private:
    std::atomic<Callback*> pending_ = nullptr;
};

}  // namespace engine
