// The save store as the game sees it: typed values with defaults, presence, deletion, and commits, the same
// on every backend. Each case runs on the memory store (before and after a commit), on the SQLite store
// before its commit (reads come from the image), and on a reopened SQLite file (what the disk kept).
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "platform/core/Log.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/MemoryKeyValueStore.h"
#include "platform/storage/SqliteKeyValueStore.h"
#include "tests/unit/storage/TempFolder.h"

namespace loom {
namespace {

// Crosses a table of short write sequences with four store setups. A case acts on a fresh store,
// Run commits or reopens it as the backend asks, and one test body reads key "k" through HasKey
// and the three typed getters. A value of one type reads as the default through the getters of the
// others, so a row checks the type kept as well as the value. Outside the table stand a short tour
// of the memory store and a test of the shared main store, which has to be reset before its local
// store goes away.
TEST(KeyValueStore, AtAGlance) {
    MemoryKeyValueStore store;
    EXPECT_EQ(store.GetInt("MusicEnabled", 1), 1);  // absent: the reader's default
    store.SetInt("MusicEnabled", 0);
    EXPECT_EQ(store.GetInt("MusicEnabled", 1), 0);
    EXPECT_TRUE(store.HasKey("MusicEnabled"));
    EXPECT_EQ(store.GetFloat("MusicEnabled", 9.0f), 9.0f);  // stored as an int, so not a float
    store.DeleteKey("MusicEnabled");
    EXPECT_FALSE(store.HasKey("MusicEnabled"));
    store.Commit();  // the engine does this at the end of every frame
}

// CaseName uses these values as indexes into its list of names, so a new backend needs a name at
// the same position there, a place in the Values list below and a branch in Run.
enum class Backend { Memory, MemoryCommitted, SqliteBeforeCommit, SqliteReopened };

// All four fields are checked for every case: after SetInt("k", 42) the int reads 42 while the
// float and the string still read as their defaults.
struct Expect {
    bool has;
    int intValue;
    float floatValue;
    const char* stringValue;
};
// No case stores any of these defaults, so a read that fell back can be told from one that found a
// value.
constexpr int kIntDefault = -7;
constexpr float kFloatDefault = -7.5f;
constexpr const char* kStringDefault = "none";
constexpr Expect kAbsent = {false, kIntDefault, kFloatDefault, kStringDefault};

// The action is a plain function pointer, so the lambdas cannot capture and work only on the store
// they are given; that lets one row run on any backend.
struct Case {
    const char* name;
    void (*act)(KeyValueStore&);  // works on key "k"; may commit in between, as a later frame would
    Expect expect;                // what "k" reads as afterwards
};

// Names become part of the test names, so they must be unique and hold only letters, digits and
// underscores. The rows with a Commit inside matter most on the reopened file: in
// DeletedInLaterFrame the first commit saves 1, and the second has to remove what is already on
// disk.
const Case kCases[] = {
    {"Absent", [](KeyValueStore&) {}, kAbsent},
    {"Int", [](KeyValueStore& s) { s.SetInt("k", 42); }, {true, 42, kFloatDefault, kStringDefault}},
    {"SmallestInt", [](KeyValueStore& s) { s.SetInt("k", INT_MIN); }, {true, INT_MIN, kFloatDefault, kStringDefault}},
    {"Float", [](KeyValueStore& s) { s.SetFloat("k", 0.1f); }, {true, kIntDefault, 0.1f, kStringDefault}},
    {"String", [](KeyValueStore& s) { s.SetString("k", "Sonleveli yüklüyorum ğüşİıöç"); },
     {true, kIntDefault, kFloatDefault, "Sonleveli yüklüyorum ğüşİıöç"}},
    {"EmptyStringIsPresent", [](KeyValueStore& s) { s.SetString("k", ""); }, {true, kIntDefault, kFloatDefault, ""}},
    {"Overwritten", [](KeyValueStore& s) { s.SetInt("k", 1); s.SetInt("k", 2); }, {true, 2, kFloatDefault, kStringDefault}},
    {"RetypedInt", [](KeyValueStore& s) { s.SetInt("k", 1); s.SetString("k", "x"); },
     {true, kIntDefault, kFloatDefault, "x"}},
    {"RetypedInLaterFrame", [](KeyValueStore& s) { s.SetString("k", "x"); s.Commit(); s.SetInt("k", 5); },
     {true, 5, kFloatDefault, kStringDefault}},
    {"Deleted", [](KeyValueStore& s) { s.SetInt("k", 1); s.DeleteKey("k"); }, kAbsent},
    {"DeletedInLaterFrame", [](KeyValueStore& s) { s.SetInt("k", 1); s.Commit(); s.DeleteKey("k"); }, kAbsent},
    {"DeletedThenSet", [](KeyValueStore& s) { s.SetInt("k", 1); s.DeleteKey("k"); s.SetFloat("k", 3.5f); },
     {true, kIntDefault, 3.5f, kStringDefault}},
    {"OtherKeysDeleted",
     [](KeyValueStore& s) { s.SetInt("k", 1); s.SetInt("o", 2); s.DeleteKey("o"); s.DeleteKey("never"); },
     {true, 1, kFloatDefault, kStringDefault}},
    {"DeleteAll", [](KeyValueStore& s) { s.SetInt("k", 1); s.SetString("o", "x"); s.DeleteAll(); }, kAbsent},
    {"DeleteAllInLaterFrame",
     [](KeyValueStore& s) { s.SetInt("k", 1); s.Commit(); s.DeleteAll(); s.SetInt("o", 2); }, kAbsent},
    {"SetAfterDeleteAll", [](KeyValueStore& s) { s.SetInt("k", 1); s.DeleteAll(); s.SetInt("k", 3); },
     {true, 3, kFloatDefault, kStringDefault}},
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case.
// Without it a failure would print the struct's raw bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class StoreBehaviour : public ::testing::TestWithParam<std::tuple<Backend, Case>> {
protected:
    void SetUp() override { Log::SetConsole(Log::ConsoleMode::Silent); }

    // The store to check after the case acted on a fresh one.
    std::unique_ptr<KeyValueStore> Run(Backend backend, const Case& c) {
        if (backend == Backend::Memory || backend == Backend::MemoryCommitted) {
            auto store = std::make_unique<MemoryKeyValueStore>();
            c.act(*store);
            if (backend == Backend::MemoryCommitted) store->Commit();
            return store;
        }
        auto store = std::make_unique<SqliteKeyValueStore>(folder_ / "store.db");
        c.act(*store);
        // Returned with its writes still uncommitted, so the checks see what the store answers
        // before the disk is involved.
        if (backend == Backend::SqliteBeforeCommit) return store;
        store->Commit();
        // The first store is destroyed before the file is opened again, so the second has only the
        // file to read from.
        store.reset();
        return std::make_unique<SqliteKeyValueStore>(folder_ / "store.db");
    }

    // GoogleTest builds a new fixture for each test, so each has its own folder member. The store
    // under test is a local of the test body and is gone before this member is destroyed.
    TempFolder folder_;
};

TEST_P(StoreBehaviour, ReadsBackWhatWasWritten) {
    const auto& [backend, c] = GetParam();
    std::unique_ptr<KeyValueStore> store = Run(backend, c);
    EXPECT_EQ(store->HasKey("k"), c.expect.has);
    EXPECT_EQ(store->GetInt("k", kIntDefault), c.expect.intValue);
    // Compared exactly: 0.1f has to come back as the same float, so a store that rounded it on the
    // way would fail.
    EXPECT_EQ(store->GetFloat("k", kFloatDefault), c.expect.floatValue);
    EXPECT_EQ(store->GetString("k", kStringDefault), c.expect.stringValue);
}

// Joins both parameters, as in "SqliteReopened_RetypedInt", so a failure names its backend and its
// row.
std::string CaseName(const ::testing::TestParamInfo<StoreBehaviour::ParamType>& info) {
    static const char* const backends[] = {"Memory", "MemoryCommitted", "SqliteBeforeCommit", "SqliteReopened"};
    return std::string(backends[static_cast<int>(std::get<0>(info.param))]) + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(AllBackends, StoreBehaviour,
                         ::testing::Combine(::testing::Values(Backend::Memory, Backend::MemoryCommitted,
                                                              Backend::SqliteBeforeCommit, Backend::SqliteReopened),
                                            ::testing::ValuesIn(kCases)),
                         CaseName);

TEST(KeyValueStoreMain, StandsInWithMemoryUntilTheApplicationSetsOne) {
    KeyValueStore::SetMain(nullptr);
    KeyValueStore& standIn = KeyValueStore::Main();
    standIn.SetInt("seed", 12);
    EXPECT_EQ(KeyValueStore::Main().GetInt("seed"), 12);

    MemoryKeyValueStore appStore;
    KeyValueStore::SetMain(&appStore);
    EXPECT_EQ(&KeyValueStore::Main(), &appStore);
    EXPECT_FALSE(KeyValueStore::Main().HasKey("seed"));

    // Must happen before appStore goes out of scope, or the main store would be left pointing at a
    // destroyed object.
    KeyValueStore::SetMain(nullptr);
    EXPECT_EQ(&KeyValueStore::Main(), &standIn);
    standIn.DeleteAll();
}

}  // namespace
}  // namespace loom
