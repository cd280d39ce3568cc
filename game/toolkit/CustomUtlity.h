#pragma once
// Shuffle and random pick over an array or a list of any element type, drawn
// from the engine's random source (so a seeded engine repeats them).

#include <array>
#include <cstddef>
#include <span>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"

class CustomUtlity {
  public:
    CustomUtlity() = delete;

    // In place: while n > 1, draw k from [0, n), decrease n, swap items k and
    // n. Lists of 0 or 1 items are left as they are.
    template <class T>
    static void Shuffle(std::span<T> items) {
        int n = static_cast<int>(items.size());
        while (n > 1) {
            int k = engine::Random::range(0, n);
            --n;
            using std::swap;
            swap(items[static_cast<std::size_t>(k)], items[static_cast<std::size_t>(n)]);
        }
    }
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        Shuffle(std::span<T>(list));
    }
    template <class T, std::size_t N>
    static void Shuffle(std::array<T, N>& array) {
        Shuffle(std::span<T>(array));
    }
    template <class T, std::size_t N>
    static void Shuffle(T (&array)[N]) {
        Shuffle(std::span<T>(array));
    }

    // The item at an index drawn from [0, count). An empty list has nothing
    // to give: the log says so and the result is a default T.
    template <class T>
    static T Random(std::span<const T> items) {
        if (items.empty()) {
            engine::Log::error(
                "CustomUtlity.Random was given an empty list; returning a default value. "
                "Check that the list has items before picking one.");
            return T{};
        }
        int i = engine::Random::range(0, static_cast<int>(items.size()));
        return items[static_cast<std::size_t>(i)];
    }
    template <class T>
    static T Random(const std::vector<T>& list) {
        return Random(std::span<const T>(list));
    }
    template <class T, std::size_t N>
    static T Random(const std::array<T, N>& array) {
        return Random(std::span<const T>(array));
    }
    template <class T, std::size_t N>
    static T Random(const T (&array)[N]) {
        return Random(std::span<const T>(array));
    }
};

namespace Generic {
// CustomUtlity itself is global; the toolkit's namespace names it as well.
using ::CustomUtlity;
}  // namespace Generic
