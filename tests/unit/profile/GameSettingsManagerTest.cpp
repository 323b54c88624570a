// GameSettingsManager: switches default to on, a write of the value already stored does nothing, and
// only music and sound effects announce a change.
#include <gtest/gtest.h>

#include <optional>

#include "ProfileFixture.h"
#include "game/profile/GameSettingsManager.h"

namespace loomline::testing {
namespace {

// Runs the three setters through one parameterized test: seed the store, call the setter, then
// compare the stored value and the number of announcements with the row. Two further tests cover
// the getters, on an empty store and after the store changes behind the manager's back.
enum class Switch { Music, Sfx, Vibration };

struct SetterCase {
    const char* name;
    Switch which;
    std::optional<int> stored;  // before the call; empty for a fresh install
    int value;
    bool expectWrite;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SetterCase; failures then show the row's name.
void PrintTo(const SetterCase& c, std::ostream* os) { *os << c.name; }

// Values are compared and stored as plain integers, not as on or off: 2 to 1 counts as a change,
// and -3 is kept as it is.
const SetterCase kSetterCases[] = {
    {"MusicOnWhenFresh", Switch::Music, std::nullopt, 1, false},
    {"MusicOffWhenFresh", Switch::Music, std::nullopt, 0, true},
    {"MusicOffAgain", Switch::Music, 0, 0, false},
    {"MusicTwoToOne", Switch::Music, 2, 1, true},
    {"SfxOnWhenFresh", Switch::Sfx, std::nullopt, 1, false},
    {"SfxOffWhenFresh", Switch::Sfx, std::nullopt, 0, true},
    {"SfxAnyInteger", Switch::Sfx, 0, -3, true},
    {"VibrationOnWhenFresh", Switch::Vibration, std::nullopt, 1, false},
    {"VibrationOff", Switch::Vibration, 1, 0, true},
    {"VibrationOffAgain", Switch::Vibration, 0, 0, false},
};

const char* KeyOf(Switch s) {
    switch (s) {
        case Switch::Music: return "MusicEnabled";
        case Switch::Sfx: return "SfxEnabled";
        case Switch::Vibration: return "VibrationEnabled";
    }
    return "";
}

class SettingsSetter : public ProfileTest, public ::testing::WithParamInterface<SetterCase> {
public:
    void Music() { ++music; }
    void Sfx() { ++sfx; }
    int music = 0, sfx = 0;
};

TEST_P(SettingsSetter, StoresAndAnnouncesOnlyARealChange) {
    const SetterCase& c = GetParam();
    const char* key = KeyOf(c.which);
    // An empty optional leaves the key absent, which differs from a stored 1: the setter then has
    // to compare with the default.
    if (c.stored) store.SetInt(key, *c.stored);
    auto* settings = Add<GameSettingsManager>();
    // Inside TEST_P, this points to a generated subclass; the base pointer gives the object the
    // same class as the member functions passed below.
    SettingsSetter* self = this;
    loom::Subscriptions heard;
    heard += settings->OnMusicActivationChanged.Add(self, &SettingsSetter::Music);
    heard += settings->OnSfxActivationChanged.Add(self, &SettingsSetter::Sfx);

    switch (c.which) {
        case Switch::Music: settings->SetMusicIsEnabled(c.value); break;
        case Switch::Sfx: settings->SetSoundFxIsEnabled(c.value); break;
        case Switch::Vibration: settings->SetVibrationIsEnabled(c.value); break;
    }

    // Setting 1 on a fresh install matches the default, so the key must still be absent
    // afterwards.
    EXPECT_EQ(store.HasKey(key), c.stored.has_value() || c.expectWrite);
    EXPECT_EQ(store.GetInt(key, 1), c.expectWrite ? c.value : c.stored.value_or(1));
    // Exactly one call is expected, and none on the other switch's event; a vibration row leaves
    // both counters at 0 even when it writes.
    EXPECT_EQ(music, c.which == Switch::Music && c.expectWrite ? 1 : 0);
    EXPECT_EQ(sfx, c.which == Switch::Sfx && c.expectWrite ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Setters, SettingsSetter, ::testing::ValuesIn(kSetterCases),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(ProfileTest, EverySwitchIsOnForAFreshInstall) {
    auto* settings = Add<GameSettingsManager>();
    EXPECT_EQ(settings->GetMusicIsEnabled(), 1);
    EXPECT_EQ(settings->GetSoundFxIsEnabled(), 1);
    EXPECT_EQ(settings->GetVibrationIsEnabled(), 1);
    // Reading a default must not write it to the store.
    EXPECT_FALSE(store.HasKey("MusicEnabled"));
}

TEST_F(ProfileTest, SettingsReadTheStoreEveryTime) {
    auto* settings = Add<GameSettingsManager>();
    // Written after the manager was created, so a value cached at creation would fail the next
    // check.
    store.SetInt("MusicEnabled", 2);
    EXPECT_EQ(settings->GetMusicIsEnabled(), 2);
    EXPECT_EQ(GameSettingsManager::Instance, settings);
}

}  // namespace
}  // namespace loomline::testing
