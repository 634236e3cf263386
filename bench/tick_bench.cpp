// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of one tick of the flight, averaged over a whole flight (Start,
// then 1600 ticks through the farewell) on a recording window, and of
// going to the farthest sentence.
#include "flight.h"
#include "lesson_moments.h"
#include "recording_surface.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int ticksPerFlight = 1600;

void BM_TickOverWholeFlight(benchmark::State& state)
{
    sommerfugl::UnseededRandom random;
    sommerfugl::RecordingSurface window;
    sommerfugl::Flight flight(window, random);
    for (auto _ : state) {
        flight.restart();
        for (int i = 0; i < ticksPerFlight; ++i)
            flight.tick();
        benchmark::DoNotOptimize(flight.state().top);
    }
    state.SetItemsProcessed(state.iterations() * ticksPerFlight);
    // Wall time per tick, shown with an SI prefix (n for nanoseconds).
    state.counters["time_per_tick"] = benchmark::Counter(static_cast<double>(state.iterations() * ticksPerFlight),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TickOverWholeFlight)->Unit(benchmark::kMicrosecond);

// Going to a sentence flies the flight again, unseen, from the program's
// start; the farewell is the farthest, and a key must not make the window
// miss a frame.
void BM_GoToTheFarewell(benchmark::State& state)
{
    sommerfugl::UnseededRandom random;
    sommerfugl::RecordingSurface window;
    sommerfugl::Flight flight(window, random);
    flight.restart();
    for (auto _ : state) {
        flight.goToSentence(sommerfugl::farewellNumber);
        benchmark::DoNotOptimize(flight.state().top);
    }
}
BENCHMARK(BM_GoToTheFarewell)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
