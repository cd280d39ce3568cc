#pragma once
// Records kept in one vector and handed out again through a free
// list, so that starting and ending things (voices, routines, tweens) stops
// allocating once the pool has grown to what a scene needs. An index names
// its slot until it is released; what a slot holds beside the record (a
// generation, an in-use flag) is the user's to keep. acquire() may grow the
// vector: references into it do not survive it.

#include <cstdint>
#include <vector>

namespace engine {

template <class T>
class SlotPool {
  public:
    // The index of a released slot, whose record is as it was left, or of a
    // new one made with T's default.
    std::uint32_t acquire() {
        if (!free_.empty()) {
            const std::uint32_t index = free_.back();
            free_.pop_back();
            return index;
        }
        slots_.emplace_back();
        return static_cast<std::uint32_t>(slots_.size() - 1);
    }
    // The slot is handed out again by a later acquire().
    void release(std::uint32_t index) { free_.push_back(index); }

    T& operator[](std::uint32_t index) { return slots_[index]; }
    const T& operator[](std::uint32_t index) const { return slots_[index]; }
    // Slots made so far, released ones included; indices run below it.
    std::size_t size() const { return slots_.size(); }
    std::size_t inUse() const { return slots_.size() - free_.size(); }
    auto begin() { return slots_.begin(); }
    auto end() { return slots_.end(); }

  private:
    std::vector<T> slots_;
    std::vector<std::uint32_t> free_;
};

}  // namespace engine
