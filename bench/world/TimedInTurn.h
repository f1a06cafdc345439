#pragma once
// Two ways of doing one thing timed in turn within every iteration of one run, so both see
// the same machine load: each one's mean time per item, in `unit` nanoseconds, under its
// own counter name, and their ratio (first / second).
#include <benchmark/benchmark.h>

#include <chrono>

template <class First, class Second>
void TimeInTurn(benchmark::State& state, double itemsPerIteration, double unit, const char* firstName, First first,
                const char* secondName, Second second) {
  using Clock = std::chrono::steady_clock;
  Clock::duration firstTime{}, secondTime{};
  for (auto _ : state) {
    const auto start = Clock::now();
    first();
    const auto middle = Clock::now();
    second();
    firstTime += middle - start;
    secondTime += Clock::now() - middle;
  }
  const auto nanoseconds = [](Clock::duration d) { return std::chrono::duration<double, std::nano>(d).count(); };
  const double items = static_cast<double>(state.iterations()) * itemsPerIteration;
  state.counters[firstName] = nanoseconds(firstTime) / items / unit;
  state.counters[secondName] = nanoseconds(secondTime) / items / unit;
  state.counters["ratio"] = nanoseconds(firstTime) / nanoseconds(secondTime);
}
