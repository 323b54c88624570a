// AnalyticsManager: the switch in front of the standard events, and levels sent as decimal text.
#include <gtest/gtest.h>

#include "FlowFixture.h"

namespace loomline::testing {
namespace {

// Sends events through AnalyticsManager's static calls and checks what comes out at the other end,
// with the manager switched on, switched off or not built at all. Two tests read the fixture's
// trace, and the last puts in a sink of its own to see the whole event.
class AnalyticsSwitch : public FlowTest {
protected:
    void SendAll() {
        AnalyticsManager::ScreenVisit(AnalyticsScreenName::Settings);
        AnalyticsManager::LevelComplete(7);
        AnalyticsManager::LevelFail(12);
    }
};

TEST_F(AnalyticsSwitch, OnSendsEveryEventWithTheLevelAsText) {
    Build({.levelManager = false, .probe = false});
    SendAll();
    EXPECT_EQ(gTrace, (std::vector<std::string>{"analytics screen_visit Settings", "analytics level_complete 7",
                                                "analytics level_fail 12"}));
}

TEST_F(AnalyticsSwitch, OffOrAbsentSendsNothing) {
    Build({.levelManager = false, .probe = false});
    // The flag belongs to the instance, so it can be changed only after Build has made one.
    AnalyticsManager::Instance->bIsEnabled = false;
    SendAll();
    EXPECT_TRUE(gTrace.empty());

    // Building again without the manager checks that the static calls also do nothing when there
    // is no instance to ask.
    Build({.levelManager = false, .probe = false, .analytics = false});
    SendAll();
    EXPECT_TRUE(gTrace.empty());
}

TEST_F(AnalyticsSwitch, ExtraDataIsPassedThrough) {
    struct Keep : loom::AnalyticsSink {
        loom::AnalyticsResult Send(const loom::AnalyticsEvent& e) override {
            // The event arrives by reference, so a copy is kept for the checks after the call.
            last = e;
            return loom::AnalyticsResult::Ok;
        }
        loom::AnalyticsEvent last;
    } keep;
    loom::AnalyticsService::SetSink(&keep);
    Build({.levelManager = false, .probe = false});
    loom::AnalyticsEventData extra = {{"dress", 62.5}};
    AnalyticsManager::LevelFail(4, &extra);
    EXPECT_EQ(keep.last.levelName, "4");
    EXPECT_EQ(keep.last.data, extra);
}

}  // namespace
}  // namespace loomline::testing
