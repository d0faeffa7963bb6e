// Cost of the preference store: a durable write (committed and synced before
// it returns) on a file store, a read, and opening an existing store at start-up.

#include "engine/prefs/pref_store.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;

// The store lives in the system temp folder; point TMPDIR at the disk to be measured.
class TempStore {
public:
    TempStore() {
        std::string pattern = (fs::temp_directory_path() / "bench_prefs.XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        folder_ = pattern;
    }
    ~TempStore() {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    TempStore(const TempStore&) = delete;
    TempStore& operator=(const TempStore&) = delete;

    fs::path file() const { return folder_ / "prefs.sqlite3"; }

private:
    fs::path folder_;
};

// A store as a player's would look after a while: every progress key and some settings.
void fill(engine::PrefStore& store) {
    for (int i = 0; i < 40; ++i) store.set_int("key_" + std::to_string(i), i);
}

// What a frame pays for a change: the write itself happens behind it.
void BM_set_int(benchmark::State& state) {
    TempStore temp;
    auto store = engine::PrefStore::open(temp.file());
    fill(*store);
    int coins = 0;
    for (auto _ : state) store->set_int("totalcoins", ++coins);
    store->flush();  // after the timed loop
}
BENCHMARK(BM_set_int)->Unit(benchmark::kMicrosecond)->Repetitions(5)->DisplayAggregatesOnly(true);

// A change until it is on disk (committed and synced), as on quitting.
void BM_set_int_durable(benchmark::State& state) {
    TempStore temp;
    auto store = engine::PrefStore::open(temp.file());
    fill(*store);
    store->flush();
    int coins = 0;
    for (auto _ : state) {
        store->set_int("totalcoins", ++coins);
        store->flush();
    }
}
BENCHMARK(BM_set_int_durable)->Unit(benchmark::kMicrosecond)->Repetitions(5)->DisplayAggregatesOnly(true);

void BM_get_int(benchmark::State& state) {
    TempStore temp;
    auto store = engine::PrefStore::open(temp.file());
    fill(*store);
    store->set_int("totalcoins", 1250);
    for (auto _ : state) benchmark::DoNotOptimize(store->get_int("totalcoins"));
}
BENCHMARK(BM_get_int)->Repetitions(5)->DisplayAggregatesOnly(true);

void BM_open_existing(benchmark::State& state) {
    TempStore temp;
    fill(*engine::PrefStore::open(temp.file()));
    for (auto _ : state) benchmark::DoNotOptimize(engine::PrefStore::open(temp.file()));
}
BENCHMARK(BM_open_existing)->Unit(benchmark::kMicrosecond)->Repetitions(5)->DisplayAggregatesOnly(true);

}  // namespace
