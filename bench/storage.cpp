// What the save store costs a frame: the end-of-frame commit of a typical frame's writes (three keys, as
// the end of a run writes), the commit of a frame that wrote nothing, and reads. Besides time, each
// commit case counts heap allocations per frame: C++ allocations (our layer; a steady frame makes none)
// and SQLite's own malloc calls.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "platform/core/Log.h"
#include "platform/storage/MemoryKeyValueStore.h"
#include "platform/storage/SqliteKeyValueStore.h"

namespace {

std::atomic<long> cppAllocations{0};
std::atomic<long> sqliteAllocations{0};

sqlite3_mem_methods defaultSqliteMemory;
void* CountingSqliteMalloc(int size) {
    ++sqliteAllocations;
    return defaultSqliteMemory.xMalloc(size);
}
void* CountingSqliteRealloc(void* p, int size) {
    ++sqliteAllocations;
    return defaultSqliteMemory.xRealloc(p, size);
}

void CountSqliteAllocations() {
    sqlite3_config(SQLITE_CONFIG_GETMALLOC, &defaultSqliteMemory);
    sqlite3_mem_methods counting = defaultSqliteMemory;
    counting.xMalloc = CountingSqliteMalloc;
    counting.xRealloc = CountingSqliteRealloc;
    sqlite3_config(SQLITE_CONFIG_MALLOC, &counting);
}

class BenchFolder {
public:
    BenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "loom-bench-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~BenchFolder() { std::filesystem::remove_all(path_); }
    std::filesystem::path File() const { return path_ / "store.db"; }

private:
    std::filesystem::path path_;
};

// A profile as the game leaves it after some play: settings, statistics, currencies, level history.
void FillProfile(loom::KeyValueStore& store) {
    for (const char* key : {"MusicEnabled", "SfxEnabled", "VibrationEnabled", "Stats_Highscore",
                            "Stats_MaxFinishedLevel", "Stats_LastFinishedLevel", "Stats_PlayedGamesCount",
                            "GemsCount", "CoinsCount", "seed", "level1Before", "level2Before", "level3Before",
                            "diamond"})
        store.SetInt(key, 1);
    store.SetFloat("Stats_TotalPlayDuration", 12.5f);
    store.SetString("name", "oyuncu");
    store.Commit();
}

void CountAllocationsPerFrame(benchmark::State& state, long cppBefore, long sqliteBefore) {
    const double frames = static_cast<double>(state.iterations());
    state.counters["cpp_allocs/frame"] = static_cast<double>(cppAllocations - cppBefore) / frames;
    state.counters["sqlite_allocs/frame"] = static_cast<double>(sqliteAllocations - sqliteBefore) / frames;
}

void CommitThreeWrites(benchmark::State& state, loom::SqliteKeyValueStore::Sync sync) {
    BenchFolder folder;
    loom::SqliteKeyValueStore store(folder.File(), sync);
    FillProfile(store);
    int n = 0;
    const long cppBefore = cppAllocations, sqliteBefore = sqliteAllocations;
    for (auto _ : state) {
        ++n;
        store.SetInt("Stats_PlayedGamesCount", n);
        store.SetFloat("Stats_TotalPlayDuration", static_cast<float>(n) * 0.25f);
        store.SetInt("GemsCount", n);
        store.Commit();
    }
    CountAllocationsPerFrame(state, cppBefore, sqliteBefore);
}

void BM_CommitThreeWrites(benchmark::State& state) {
    CommitThreeWrites(state, loom::SqliteKeyValueStore::Sync::Normal);
}
BENCHMARK(BM_CommitThreeWrites)->Unit(benchmark::kMicrosecond);

// For comparison only: what an fsync per committed frame would cost.
void BM_CommitThreeWritesSyncFull(benchmark::State& state) {
    CommitThreeWrites(state, loom::SqliteKeyValueStore::Sync::Full);
}
BENCHMARK(BM_CommitThreeWritesSyncFull)->Unit(benchmark::kMicrosecond);

void BM_CommitNothingWritten(benchmark::State& state) {
    BenchFolder folder;
    loom::SqliteKeyValueStore store(folder.File());
    FillProfile(store);
    const long cppBefore = cppAllocations, sqliteBefore = sqliteAllocations;
    for (auto _ : state) store.Commit();
    CountAllocationsPerFrame(state, cppBefore, sqliteBefore);
}
BENCHMARK(BM_CommitNothingWritten)->Unit(benchmark::kMicrosecond);

void BM_CommitThreeWritesMemory(benchmark::State& state) {
    loom::MemoryKeyValueStore store;
    FillProfile(store);
    int n = 0;
    const long cppBefore = cppAllocations, sqliteBefore = sqliteAllocations;
    for (auto _ : state) {
        ++n;
        store.SetInt("Stats_PlayedGamesCount", n);
        store.SetFloat("Stats_TotalPlayDuration", static_cast<float>(n) * 0.25f);
        store.SetInt("GemsCount", n);
        store.Commit();
    }
    CountAllocationsPerFrame(state, cppBefore, sqliteBefore);
}
BENCHMARK(BM_CommitThreeWritesMemory)->Unit(benchmark::kMicrosecond);

// Reads come from the store's in-memory image of a played profile.
template <typename Read>
void ReadFromProfile(benchmark::State& state, Read read) {
    BenchFolder folder;
    loom::SqliteKeyValueStore store(folder.File());
    FillProfile(store);
    for (auto _ : state) benchmark::DoNotOptimize(read(store));
}

void BM_ReadInt(benchmark::State& state) {
    ReadFromProfile(state, [](auto& store) { return store.GetInt("VibrationEnabled", 1); });
}
BENCHMARK(BM_ReadInt)->Unit(benchmark::kMicrosecond);

void BM_ReadFloat(benchmark::State& state) {
    ReadFromProfile(state, [](auto& store) { return store.GetFloat("Stats_TotalPlayDuration"); });
}
BENCHMARK(BM_ReadFloat)->Unit(benchmark::kMicrosecond);

void BM_ReadString(benchmark::State& state) {
    ReadFromProfile(state, [](auto& store) { return store.GetString("name"); });
}
BENCHMARK(BM_ReadString)->Unit(benchmark::kMicrosecond);

void BM_HasKeyAbsent(benchmark::State& state) {
    ReadFromProfile(state, [](auto& store) { return store.HasKey("lastLevelNotCompleted"); });
}
BENCHMARK(BM_HasKeyAbsent)->Unit(benchmark::kMicrosecond);

// Opening a store with a played profile: the start-up cost (open, quick check, load, prepare).
void BM_Open(benchmark::State& state) {
    BenchFolder folder;
    { loom::SqliteKeyValueStore store(folder.File()); FillProfile(store); }
    for (auto _ : state) {
        loom::SqliteKeyValueStore store(folder.File());
        benchmark::DoNotOptimize(store.GetInt("seed"));
    }
}
BENCHMARK(BM_Open)->Unit(benchmark::kMicrosecond);

}  // namespace

// Counting replacements of the global allocation functions. Kept out of line: inlined, GCC would pair
// the free() with the new-expression and warn about a mismatch that is not there.
[[gnu::noinline]] void* operator new(std::size_t size) {
    ++cppAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

// SQLite's allocator is counted from before the first benchmark opens a store.
const bool kCountingSqlite = (CountSqliteAllocations(), true);
