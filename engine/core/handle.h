#pragma once
// One handle type for every reference that can outlive its target: scene
// objects, components and assets owned by the engine. A handle reads as empty
// once its target has been destroyed (for scene objects and components, at the
// end of the frame in which they were destroyed), never as a dangling pointer.
// Handles are for the main thread.

#include <cstdint>
#include <type_traits>
#include <utility>

namespace engine {

namespace detail {
struct LifeToken {
    void* target;  // a Trackable*, or null once the target is gone
    std::uint32_t refs;
};
}  // namespace detail

class Trackable {
  public:
    // The token comes with the object, so that the first handle to it (a
    // destruction requested, a clip bound in the middle of play) allocates
    // nothing.
    Trackable();
    Trackable(const Trackable&) = delete;
    Trackable& operator=(const Trackable&) = delete;

  protected:
    ~Trackable();
    // From here on every handle to this object reads as empty. The engine
    // calls it before tearing an object down, so that destructors never see
    // half-destroyed targets through handles.
    void detachHandles();

  private:
    template <class>
    friend class Handle;
    detail::LifeToken* token() const;
    mutable detail::LifeToken* token_ = nullptr;
    bool detached_ = false;
};

template <class T>
class Handle {
  public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) {
        if (target) acquire(static_cast<const Trackable*>(target)->token());
    }
    Handle(T& target) : Handle(&target) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Handle(const Handle<U>& other) : Handle(other.get()) {}
    Handle(const Handle& other) { acquire(other.token_); }
    Handle(Handle&& other) noexcept : token_(other.token_) { other.token_ = nullptr; }
    Handle& operator=(const Handle& other) {
        if (token_ != other.token_) {
            detail::LifeToken* old = token_;
            acquire(other.token_);
            release(old);
        }
        return *this;
    }
    Handle& operator=(Handle&& other) noexcept {
        if (this != &other) {
            release(token_);
            token_ = other.token_;
            other.token_ = nullptr;
        }
        return *this;
    }
    ~Handle() { release(token_); }

    // The target, or null once it is gone.
    T* get() const {
        if (!token_ || !token_->target) return nullptr;
        return static_cast<T*>(static_cast<Trackable*>(token_->target));
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() {
        release(token_);
        token_ = nullptr;
    }
    template <class U>
    bool operator==(const Handle<U>& o) const {
        return get() == o.get();
    }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* p) const { return get() == p; }

  private:
    template <class>
    friend class Handle;
    void acquire(detail::LifeToken* t) {
        token_ = t;
        if (t) ++t->refs;
    }
    static void release(detail::LifeToken* t) {
        if (t && --t->refs == 0) delete t;
    }
    detail::LifeToken* token_ = nullptr;
};

}  // namespace engine
