/*
 * Checks a slot that holds at most one callback, stored by one thread and taken and run by
 * another.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/services/main_thread_slot.h"

using engine::MainThreadSlot;

namespace {

TEST(MainThreadSlot, TakingEmptiesItAndALaterStoreReplacesOneStillPending) {
    MainThreadSlot slot;
    EXPECT_FALSE(slot.take());
    std::vector<int> ran;
    slot.store([&] { ran.push_back(1); });
    slot.store([&] { ran.push_back(2); });
    auto pending = slot.take();
    ASSERT_TRUE(pending);
    EXPECT_FALSE(slot.pending());
    pending();
    // Only the second callback runs; the first was discarded when it was replaced.
    EXPECT_EQ(ran, std::vector<int>{2});
}

TEST(MainThreadSlot, EveryCallbackTakenWhileAnotherThreadStoresRunsOnceAndTheLastOneArrives) {
    MainThreadSlot slot;
    constexpr int kStores = 2000;
    std::vector<int> runs(kStores, 0);  // main thread only
    std::atomic<bool> stored{false};
    std::thread worker([&] {
        for (int i = 0; i < kStores; ++i) slot.store([&runs, i] { ++runs[static_cast<std::size_t>(i)]; });
        stored = true;
    });
    // The order of the two tests matters: stored is set after the last store, so once it reads
    // true, an empty slot is final. Asking pending first could miss a last callback stored between
    // the two reads.
    while (!stored || slot.pending())
        if (auto f = slot.take()) f();
    worker.join();
    // Replaced callbacks never run, so 0 is allowed; only the last is certain to run.
    for (int n : runs) EXPECT_LE(n, 1);
    EXPECT_EQ(runs.back(), 1);
}

}  // namespace
