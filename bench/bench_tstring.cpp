// TString costs the engine relies on: copies share the block, Write grows by
// doubling (the XML writer's and string table's buffer), short formatting
// allocates only the result.
#include <benchmark/benchmark.h>

#include <map>

#include "engine/foundation/TString.h"

// The source is built once outside the loop, so each iteration times only constructing and
// destroying copy; passing CStr to DoNotOptimize keeps the copy from being dropped.
static void BM_CopyShared(benchmark::State& state) {
    TString text("a setting value that is long enough to matter");
    for (auto _ : state) {
        TString copy = text;
        benchmark::DoNotOptimize(copy.CStr());
    }
}
BENCHMARK(BM_CopyShared);

static void BM_WriteAppend(benchmark::State& state) {
    for (auto _ : state) {
        TString buffer;
        int pos = 0;
        // 14 is the length of the literal without its terminator; the returned position is passed
        // back as the next start, so the calls append end to end.
        for (int i = 0; i < state.range(0); ++i) pos = buffer.Write(pos, "<node a=\"1\"/>\n", 14, true);
        benchmark::DoNotOptimize(buffer.CStr());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WriteAppend)->Arg(100)->Arg(10000);

static void BM_PlusEqualsAppend(benchmark::State& state) {
    for (auto _ : state) {
        TString buffer;
        // Each append first builds a temporary TString from the literal, so this run also times
        // that construction alongside the growth of +=.
        for (int i = 0; i < state.range(0); ++i) buffer += TString("<node a=\"1\"/>\n");
        benchmark::DoNotOptimize(buffer.CStr());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlusEqualsAppend)->Arg(100)->Arg(10000);

static void BM_FormatShort(benchmark::State& state) {
    int i = 0;
    for (auto _ : state) {
        TString s = TString::Format("%s_%d", "key", ++i);
        benchmark::DoNotOptimize(s.CStr());
    }
}
BENCHMARK(BM_FormatShort);

static void BM_MapLookup(benchmark::State& state) {
    std::map<TString, TString> settings;
    // The keys run from setting0 to setting63 and are ordered by TString's comparison; setting42
    // is among them, so every find is a hit.
    for (int i = 0; i < 64; ++i) settings[TString::Format("setting%d", i)] = "1";
    TString key("setting42");
    for (auto _ : state) benchmark::DoNotOptimize(settings.find(key));
}
BENCHMARK(BM_MapLookup);

BENCHMARK_MAIN();
