// IdleCurrency: the four operations, comparison and construction, and the
// short text form. Reports heap allocations per iteration: arithmetic makes
// none; a short text fits the string's own buffer.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/toolkit/IdleCurrency.h"
#include "tools/alloc_counter/alloc_counter.h"

namespace {

// Operands spread over exponents 0 to 60, so that additions meet every gap.
std::vector<IdleCurrency> operands() {
    std::vector<IdleCurrency> out;
    // The first argument runs from 0.1 to 0.9925 (0.1 + 0.0035 * 255), so it stays below 1.
    for (int i = 0; i < 256; ++i) out.emplace_back(0.1 + 0.0035 * static_cast<double>(i), (i * 7) % 61);
    return out;
}

// Call this after the timing loop, when iterations() holds the final count. 3 allocations over
// 1000 iterations report as 0.003, so a one-off allocation shows as a small fraction and not as a
// whole number.
void reportAllocations(benchmark::State& state, std::uint64_t before) {
    state.counters["allocs_per_iteration"] =
        static_cast<double>(allocations::total() - before) / static_cast<double>(state.iterations());
}

template <class Op>
void binary(benchmark::State& state, Op op) {
    const std::vector<IdleCurrency> v = operands();
    std::size_t i = 0;
    // Read after operands() has filled its vector, so that setup is not charged to the operation.
    std::uint64_t before = allocations::total();
    for (auto _ : state) {
        // Masking with 255 wraps the index at the 256 operands, which works because 256 is a power
        // of two. At i = 255 the pair is v[255] and v[0].
        IdleCurrency r = op(v[i & 255], v[(i + 1) & 255]);
        // Without this the compiler could see that r is unused and drop the operation being timed.
        benchmark::DoNotOptimize(r);
        ++i;
    }
    reportAllocations(state, before);
}

void BM_Add(benchmark::State& s) {
    binary(s, [](IdleCurrency a, IdleCurrency b) { return a + b; });
}
void BM_Subtract(benchmark::State& s) {
    binary(s, [](IdleCurrency a, IdleCurrency b) { return a - b; });
}
void BM_Multiply(benchmark::State& s) {
    binary(s, [](IdleCurrency a, IdleCurrency b) { return a * b; });
}
void BM_Divide(benchmark::State& s) {
    binary(s, [](IdleCurrency a, IdleCurrency b) { return a / b; });
}
void BM_Compare(benchmark::State& s) {
    // binary() stores each result as an IdleCurrency, so the bool is wrapped in one, and the
    // timing includes that construction.
    binary(s, [](IdleCurrency a, IdleCurrency b) { return IdleCurrency(a < b ? 1.0 : 0.0, 0); });
}
void BM_AddInt(benchmark::State& s) {
    // The second operand is accepted only to fit the call in binary().
    binary(s, [](IdleCurrency a, IdleCurrency) { return a + 123456; });
}
void BM_MultiplyFloat(benchmark::State& s) {
    binary(s, [](IdleCurrency a, IdleCurrency) { return a * 1.5f; });
}
BENCHMARK(BM_Add);
BENCHMARK(BM_Subtract);
BENCHMARK(BM_Multiply);
BENCHMARK(BM_Divide);
BENCHMARK(BM_Compare);
BENCHMARK(BM_AddInt);
BENCHMARK(BM_MultiplyFloat);

// Scaling loops once per digit: the largest doubles take about 309 steps.
void BM_FromDouble(benchmark::State& state) {
    // Argument 0 picks an everyday value, any other the largest finite double, the longest case
    // for the scaling loop.
    const double x = static_cast<double>(state.range(0) == 0 ? 1234.5 : 1.7976931348623157e308);
    std::uint64_t before = allocations::total();
    for (auto _ : state) {
        IdleCurrency r(x);
        benchmark::DoNotOptimize(r);
    }
    reportAllocations(state, before);
}
BENCHMARK(BM_FromDouble)->Arg(0)->Arg(1);

// A running total, as an incremental game keeps one.
void BM_AccumulateIncome(benchmark::State& state) {
    std::uint64_t before = allocations::total();
    IdleCurrency total;
    IdleCurrency income(0.25, 3);
    for (auto _ : state) {
        total = total + income;
        // Growth of 1% per iteration multiplies income by ten about every 232 iterations, so the
        // magnitudes reached depend on how many iterations the library runs.
        income = income * 1.01f;
        benchmark::DoNotOptimize(total);
    }
    reportAllocations(state, before);
}
BENCHMARK(BM_AccumulateIncome);

void BM_ToShortString(benchmark::State& state) {
    const IdleCurrency values[] = {IdleCurrency(999), IdleCurrency(1234000), IdleCurrency(0.5, 94),
                                   IdleCurrency(0.1, 484)};
    // The argument indexes the array directly, so the DenseRange below must stay within its four
    // entries.
    const IdleCurrency original = values[state.range(0)];
    std::uint64_t before = allocations::total();
    for (auto _ : state) {
        // A fresh copy each time, so that each call starts from the same value whatever the call
        // does to its object.
        IdleCurrency v = original;
        std::string s = v.ToShortString();
        benchmark::DoNotOptimize(s.data());
    }
    reportAllocations(state, before);
    // The label is made after the report, which keeps its allocations out of the count.
    IdleCurrency shown = original;
    state.SetLabel(shown.ToShortString());
}
BENCHMARK(BM_ToShortString)->DenseRange(0, 3);

void BM_ToShortStringPattern(benchmark::State& state) {
    std::uint64_t before = allocations::total();
    for (auto _ : state) {
        IdleCurrency v(0.1234567, 10);
        std::string s = v.ToShortString("000.0000");
        benchmark::DoNotOptimize(s.data());
    }
    reportAllocations(state, before);
}
BENCHMARK(BM_ToShortStringPattern);

}  // namespace

// Expands to main(), so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
