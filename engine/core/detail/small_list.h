#pragma once
// Internal: a list that keeps its first N items in itself, for the copies a
// frame takes of an object's few receivers or a list's few listeners before
// it calls them, which should not allocate. Past N they go to the heap.

#include <cstddef>
#include <utility>
#include <vector>

namespace engine::detail {

template <class T, std::size_t N>
class SmallList {
  public:
    void push_back(T item) {
        if (size_ < N)
            few_[size_] = std::move(item);
        else
            more_.push_back(std::move(item));
        ++size_;
    }
    T& operator[](std::size_t i) { return i < N ? few_[i] : more_[i - N]; }
    std::size_t size() const { return size_; }

  private:
    T few_[N]{};
    std::vector<T> more_;
    std::size_t size_ = 0;
};

}  // namespace engine::detail
