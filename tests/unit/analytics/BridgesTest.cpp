// The bridges to the outside analytics services: what each sends at the three moments of a run (the
// first touch, a failure, a completion), the rounding of the dress, and the start-up callbacks' lines.
#include <gtest/gtest.h>

#include <algorithm>

#include "../flow/FlowFixture.h"
#include "game/analytics/bridges/AnalyticsFacebook.h"
#include "game/analytics/bridges/AnalyticsGA.h"
#include "game/analytics/bridges/AnalyticsVantor.h"
#include "game/analytics/bridges/AnalyticsVantorInitializer.h"
#include "game/dress/DressManager.h"
#include "game/player/InputController.h"
#include "platform/services/AppEvents.h"
#include "platform/services/ProgressionAnalytics.h"
#include "platform/services/PublisherAnalytics.h"

namespace loomline::testing {
namespace {

// Every event of the outside services, as "<service> <event> <level> <data...>".
struct Sent final : loom::AnalyticsSink {
    loom::AnalyticsResult Send(const loom::AnalyticsEvent& e) override {
        // Events of the standard service are accepted but not recorded, so the exact counts and
        // whole-list comparisons below cover the outside services alone.
        if (e.service == loom::AnalyticsEvent::kStandardService) return loom::AnalyticsResult::Ok;
        // The level name is written even when it is empty, which leaves a space at the end of the
        // line. That is why the tests look for "app_events activate_app " with its last space.
        std::string line = fmt::format("{} {} {}", e.service, e.name, e.levelName);
        for (const auto& entry : e.data)
            std::visit([&](const auto& v) { line += fmt::format(" {}={}", entry.first, v); }, entry.second);
        lines.push_back(line);
        events.push_back(e);
        return loom::AnalyticsResult::Ok;
    }
    std::vector<std::string> lines;
    std::vector<loom::AnalyticsEvent> events;
};

class Bridges : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        loom::AnalyticsService::SetSink(&sent);
        // The three services keep their state outside the fixture, so it is cleared before each
        // test. Without this, counts such as InitializeCount() would carry over from the test
        // before.
        loom::PublisherAnalytics::Reset();
        loom::ProgressionAnalytics::Reset();
        loom::AppEvents::Reset();
    }
    void TearDown() override {
        FlowTest::TearDown();
        loom::PublisherAnalytics::Reset();
    }
    void BuildWithBridges() {
        // The bridges share one object, and the publisher's bridge is added before the progression
        // one, the order in which the tests expect their events and log lines. Each call also
        // points dress at the character of the newly built scene, so a test that builds repeatedly
        // sets the amount on the current one.
        Build({.probe = false, .more = [this](loom::Scene& s) {
                   loom::GameObject* o = s.CreateGameObject("Analytics bridges");
                   o->AddComponent<AnalyticsVantorInitializer>();
                   o->AddComponent<AnalyticsVantor>();
                   o->AddComponent<AnalyticsGA>();
                   o->AddComponent<AnalyticsFacebook>();
                   dress = s.CreateGameObject("Character")->AddComponent<DressManager>();
               }});
    }
    // Returns the full text of each recorded line that contains the given part, oldest first.
    std::vector<std::string> LogLines(std::string_view containing) const {
        std::vector<std::string> found;
        for (const loom::LogLine& l : loom::Log::Record())
            if (l.text.find(containing) != std::string::npos) found.push_back(l.text);
        return found;
    }

    Sent sent;
    DressManager* dress = nullptr;
};

TEST_F(Bridges, ACompletedLevelSendsTheDressInPercentAndItsRoundedScore) {
    struct Case {
        float dressAmount;
        double dressSent;
        std::int64_t score;
    };
    // The amounts are exact in binary, so the percentages can be compared exactly. The two halves
    // show that the score rounds to the even neighbour: 62.5 becomes 62, while 137.5 becomes 138.
    // Rounding halves up would give 63 for the first.
    for (const Case& c : {Case{0.625f, 62.5, 62}, Case{1.375f, 137.5, 138}, Case{0.5f, 50.0, 50}}) {
        SCOPED_TRACE(c.dressAmount);
        BuildWithBridges();
        data().nLevelNumber = 4;
        // The sink outlives each pass of the loop, so what earlier passes and this build sent is
        // dropped before the run starts.
        sent.lines.clear();
        sent.events.clear();
        InputController::OnGameStarted->Raise();
        dress->DressAmount = c.dressAmount;
        hub().CompleteLevel();
        // An assertion that stops the test, because the lines below index events 0 to 3: two from
        // the start, then two from the completion.
        ASSERT_EQ(sent.events.size(), 4u);
        EXPECT_EQ(sent.lines[0], "publisher level_started 4");
        EXPECT_EQ(sent.lines[1], "progression progression 4 status=Start");
        const loom::AnalyticsEvent& publisher = sent.events[2];
        EXPECT_EQ(publisher.name, "level_completed");
        EXPECT_EQ(publisher.levelName, "4");
        // The values are variants, so the comparison covers the type as well as the number: the
        // dress must be sent as a double and the score as a 64-bit integer.
        EXPECT_EQ(publisher.data, (loom::AnalyticsEventData{{"Dress", c.dressSent}}));
        const loom::AnalyticsEvent& progression = sent.events[3];
        EXPECT_EQ(progression.levelName, "4");
        EXPECT_EQ(progression.data, (loom::AnalyticsEventData{{"score", c.score}, {"status", std::string("Complete")}}));
    }
}

TEST_F(Bridges, AFailBeforeTheFirstTouchReportsNoStart) {
    BuildWithBridges();
    // OnGameStarted is not raised here, so the level fails without having been started. Comparing
    // the whole list of lines would expose an extra start event.
    data().nLevelNumber = 3;
    hub().FailLevel();
    EXPECT_EQ(sent.lines, (std::vector<std::string>{"publisher level_failed 3", "progression progression 3 status=Fail"}));
    // The searched text begins after the colour tag, so it finds the line of the level events hub
    // as well as those of the two bridges, and shows that the hub writes first.
    EXPECT_EQ(LogLines("OnLevelFailed</color>"),
              (std::vector<std::string>{"<color='purple'>LevelEventsManager OnLevelFailed</color>",
                                        "<color='orange'>Vantor -> OnLevelFailed</color>",
                                        "<color='orange'>GA -> OnLevelFailed</color>"}));
}

TEST_F(Bridges, EachMomentWritesItsLineBeforeItsEvent) {
    BuildWithBridges();
    InputController::OnGameStarted->Raise();
    hub().CompleteLevel();
    // Keeps only the lines of the two bridges, in the order they were logged, so other log output
    // cannot disturb the comparison.
    std::vector<std::string> lines;
    for (const loom::LogLine& l : loom::Log::Record())
        if (l.text.find("Vantor ->") != std::string::npos || l.text.find("GA ->") != std::string::npos)
            lines.push_back(l.text);
    EXPECT_EQ(lines, (std::vector<std::string>{"<color='blue'>Vantor -> LevelStarted</color>",
                                               "<color='blue'>GA -> OnStartGame</color>",
                                               "<color='green'>Vantor -> OnLevelCompleted</color>",
                                               "<color='green'>GA -> OnLevelCompleted</color>"}));
}

TEST_F(Bridges, DisabledBridgesSendNothing) {
    BuildWithBridges();
    // Disabling comes after the build, when the instances exist. The Facebook bridge stays
    // enabled, so the empty list also shows that it sends nothing when built, at the first touch
    // or on a failure.
    AnalyticsVantor::Instance->setEnabled(false);
    AnalyticsGA::Instance->setEnabled(false);
    InputController::OnGameStarted->Raise();
    hub().FailLevel();
    EXPECT_TRUE(sent.lines.empty());
}

TEST_F(Bridges, TheFirstFrameStartsThePublisherAndActivatesTheApp) {
    // Set before the scene is built, so that the open result logged during start-up ends in
    // "True".
    loom::PublisherAnalytics::SetGdprRequired(true);
    BuildWithBridges();
    // Checked before the first frame runs: the progression service is already started by the
    // build, while the publisher is checked after the frame.
    EXPECT_EQ(loom::ProgressionAnalytics::InitializeCount(), 1) << "started when created";
    FirstFrame();
    EXPECT_TRUE(loom::PublisherAnalytics::IsInitialized());
    // Lines with "Level" are left out so that only start-up lines remain. The remote config line
    // has no arrow and is appended separately, so its last place in the list says nothing about
    // when it was logged; at(0) throws, and so fails the test, if it was not logged.
    std::vector<std::string> lines;
    for (const loom::LogLine& l : loom::Log::Record())
        if (l.text.find("Vantor") != std::string::npos && l.text.find("->") != std::string::npos &&
            l.text.find("Level") == std::string::npos)
            lines.push_back(l.text);
    lines.push_back(LogLines("Vantor Remote Config Loaded").at(0));
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "<color='yellow'>Vantor -> Vantor Init</color>",
                         "<color='blue'>Vantor -> Vantor SDK Initialized</color>",
                         "Vantor Open Result, we can start the game or show gdpr -> True",
                         "Vantor Remote Config Loaded, we can retrieve configuration params via "
                         "RemoteConfig.GetInstance().Get() or other variant methods.."}));
    EXPECT_EQ(std::count(sent.lines.begin(), sent.lines.end(), "app_events activate_app "), 1);
}

TEST_F(Bridges, TheOpenResultSaysFalseWithoutConsentRequired) {
    // The callback is static and needs no scene. The last matching line is taken, the one this
    // call has just written.
    AnalyticsVantorInitializer::OnOpen(false);
    EXPECT_EQ(LogLines("Vantor Open Result").back(), "Vantor Open Result, we can start the game or show gdpr -> False");
}

TEST_F(Bridges, ResumingRestartsTheProgressionServiceAndActivatesAgain) {
    BuildWithBridges();
    FirstFrame();
    engine->SetPaused(true);
    EXPECT_EQ(loom::ProgressionAnalytics::InitializeCount(), 1) << "nothing happens on a pause";
    engine->SetPaused(false);
    EXPECT_EQ(loom::ProgressionAnalytics::InitializeCount(), 2);
    EXPECT_EQ(loom::AppEvents::InitCount(), 1) << "initialised once, then only activated";
    EXPECT_EQ(std::count(sent.lines.begin(), sent.lines.end(), "app_events activate_app "), 2);
}

}  // namespace
}  // namespace loomline::testing
