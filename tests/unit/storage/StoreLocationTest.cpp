// Where the store file goes: the --store override, else the program's folder in the XDG data folder,
// else in ~/.local/share.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "platform/storage/StoreLocation.h"

namespace loom {
namespace {

// Runs StoreLocation::Resolve once for each row of a table that gives the two environment
// variables, the override and the path that must come out. The environment belongs to the whole
// process, so SetUp saves both variables before changing them and TearDown puts them back;
// otherwise one row would leak into the next test.
struct Place {
    const char* name;
    const char* xdgDataHome;  // nullptr: unset
    const char* home;         // nullptr: unset
    const char* override;
    const char* expected;
};

// An empty or relative XDG_DATA_HOME counts as unset and falls through to HOME, and with neither
// the result is an empty path. An override is taken as given, without the program's folder:
// "saves/run.db" stays relative.
const Place kPlaces[] = {
    {"XdgDataHome", "/data", "/home/ada", "", "/data/somegame/store.db"},
    {"HomeWithoutXdg", nullptr, "/home/ada", "", "/home/ada/.local/share/somegame/store.db"},
    {"EmptyXdgIsIgnored", "", "/home/ada", "", "/home/ada/.local/share/somegame/store.db"},
    {"RelativeXdgIsIgnored", "data", "/home/ada", "", "/home/ada/.local/share/somegame/store.db"},
    {"NowhereToGo", nullptr, nullptr, "", ""},
    {"OverrideWins", "/data", "/home/ada", "/tmp/try.db", "/tmp/try.db"},
    {"RelativeOverrideKept", nullptr, nullptr, "saves/run.db", "saves/run.db"},
};
// GoogleTest finds this by argument-dependent lookup; without it a failing row would be printed as
// raw bytes.
void PrintTo(const Place& place, std::ostream* out) { *out << place.name; }

class StoreLocationPlaces : public ::testing::TestWithParam<Place> {
protected:
    void SetUp() override {
        Replace("XDG_DATA_HOME", GetParam().xdgDataHome, savedXdg_);
        Replace("HOME", GetParam().home, savedHome_);
    }
    void TearDown() override {
        Restore("XDG_DATA_HOME", savedXdg_);
        Restore("HOME", savedHome_);
    }

private:
    // The old value is copied into a string before setenv, which may invalidate the pointer getenv
    // returned.
    static void Replace(const char* name, const char* value, std::optional<std::string>& saved) {
        if (const char* old = getenv(name)) saved = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    static void Restore(const char* name, const std::optional<std::string>& saved) {
        if (saved) setenv(name, saved->c_str(), 1);
        else unsetenv(name);
    }
    // Empty means the variable was unset before the test, which Restore keeps apart from one set
    // to "".
    std::optional<std::string> savedXdg_, savedHome_;
};

TEST_P(StoreLocationPlaces, Resolves) {
    EXPECT_EQ(StoreLocation::Resolve(GetParam().override, "somegame").string(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Places, StoreLocationPlaces, ::testing::ValuesIn(kPlaces),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace loom
