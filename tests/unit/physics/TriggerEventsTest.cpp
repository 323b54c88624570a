// Trigger events: one enter and one exit per overlap, on both objects, at the step where the volumes
// start and stop sharing space; none for static pairs; none after a collider is destroyed or disabled.
#include <string>
#include <vector>

#include "tests/unit/physics/PhysicsFixture.h"

namespace loom::test {
namespace {

struct Event {
    std::string text;  // "<self> enter <other>" / "<self> exit <other>"
    float contactX;    // where the moving contact was when it was delivered
};
std::vector<Event> gEvents;
Transform* gContact = nullptr;

std::vector<std::string> Texts() {
    std::vector<std::string> out;
    for (const Event& e : gEvents) out.push_back(e.text);
    return out;
}

class TriggerLog : public Component {
public:
    void OnTriggerEnter(Collider* other) override { Note("enter", other); }
    void OnTriggerExit(Collider* other) override { Note("exit", other); }

private:
    void Note(const char* what, Collider* other) {
        gEvents.push_back({name() + " " + what + " " + other->name(), gContact ? gContact->position().x : 0.0f});
    }
};

// Destroys whatever it enters, the way the character collects a ball of yarn.
class Collector : public Component {
public:
    void OnTriggerEnter(Collider* other) override { Destroy(other->gameObject()); }
};

// Moves its object along +x every frame, as game code moves the character.
class Slider : public Component {
public:
    float speed = 3.0f;
    void Update() override { transform()->Translate({speed * Time::deltaTime(), 0, 0}, Space::World); }
};

class TriggerEvents : public PhysicsFixture {
protected:
    void SetUp() override {
        gEvents.clear();
        gContact = nullptr;
    }
    void TearDown() override { gContact = nullptr; }

    // The character's contact child: a kinematic body with a trigger box, moved by its transform.
    GameObject* Contact(Vector3 position, float speed, Vector3 size = Vector3::one()) {
        GameObject* go = Box("Contact", position, size, true)->gameObject();
        go->AddComponent<Rigidbody>()->isKinematic = true;
        go->AddComponent<TriggerLog>();
        go->AddComponent<Slider>()->speed = speed;
        gContact = go->transform();
        return go;
    }
};

enum class TargetShape { Box, Sphere, Capsule };
struct ThroughCase {
    const char* name;
    TargetShape shape;
    bool targetIsTrigger;
};

class TriggerThroughShape : public TriggerEvents, public ::testing::WithParamInterface<ThroughCase> {};

TEST_P(TriggerThroughShape, OneEnterAndOneExitOnBothObjectsWhereTheyTouch) {
    const ThroughCase& c = GetParam();
    // Each target reaches 0.5 from its centre along x; the contact's box too, so they share space while
    // the contact is within 1 of the target.
    Collider* target = nullptr;
    switch (c.shape) {
        case TargetShape::Box: target = Box("Target", {0, 0, 0}); break;
        case TargetShape::Sphere: target = Sphere("Target", {0, 0, 0}, 0.5f); break;
        case TargetShape::Capsule: target = Capsule("Target", {0, 0, 0}, 0.5f, 2.0f, 1); break;
    }
    target->isTrigger = c.targetIsTrigger;
    target->gameObject()->AddComponent<TriggerLog>();
    Contact({-4, 0, 0}, 3.0f);

    RunSeconds(3);  // to x = 5

    // The target came first, so it hears first.
    ASSERT_EQ(Texts(), (std::vector<std::string>{"Target enter Contact", "Contact enter Target",
                                                 "Target exit Contact", "Contact exit Target"}));
    // The contact moves 0.05 a frame: the enter comes at the first step it overlaps, the exit at the
    // first step it is clear (a millimetre of slack for the narrowphase).
    EXPECT_GT(gEvents[0].contactX, -1.0f - 1e-3f);
    EXPECT_LT(gEvents[0].contactX, -0.95f + 1e-3f);
    EXPECT_GT(gEvents[2].contactX, 1.0f - 1e-3f);
    EXPECT_LT(gEvents[2].contactX, 1.05f + 1e-3f);
    EXPECT_EQ(gEvents[1].contactX, gEvents[0].contactX) << "both sides hear it in the same step";
    EXPECT_TRUE(world.triggerOverlaps().empty());
}

INSTANTIATE_TEST_SUITE_P(Shapes, TriggerThroughShape,
                         ::testing::Values(ThroughCase{"Box", TargetShape::Box, false},
                                           ThroughCase{"Sphere", TargetShape::Sphere, false},
                                           ThroughCase{"Capsule", TargetShape::Capsule, false},
                                           ThroughCase{"TriggerBox", TargetShape::Box, true}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(TriggerEvents, StaticTriggerMovedOverAStillBodyReportsToo) {
    // A zone with no body of its own, slid by its transform across a kinematic body's solid box.
    GameObject* body = Box("Body", {0, 0, 0})->gameObject();
    body->AddComponent<Rigidbody>()->isKinematic = true;
    body->AddComponent<TriggerLog>();
    GameObject* zone = Box("Zone", {-4, 0, 0}, Vector3::one(), true)->gameObject();
    zone->AddComponent<TriggerLog>();
    zone->AddComponent<Slider>();

    RunSeconds(3);

    EXPECT_EQ(Texts(), (std::vector<std::string>{"Body enter Zone", "Zone enter Body", "Body exit Zone",
                                                 "Zone exit Body"}));
}

TEST_F(TriggerEvents, TwoStaticCollidersNeverReport) {
    // Neither has a body: props of the level overlapping each other cost nothing and say nothing.
    Box("Prop", {0, 0, 0})->gameObject()->AddComponent<TriggerLog>();
    GameObject* zone = Box("Zone", {-4, 0, 0}, Vector3::one(), true)->gameObject();
    zone->AddComponent<TriggerLog>();
    zone->AddComponent<Slider>();

    RunSeconds(3);

    EXPECT_TRUE(gEvents.empty());
}

TEST_F(TriggerEvents, ExitsOfAStepComeBeforeItsEnters) {
    // Two zones side by side; a thin contact crosses the seam within one step.
    Box("ZoneA", {-1, 0, 0}, {2, 2, 2}, true);
    Box("ZoneB", {1, 0, 0}, {2, 2, 2}, true);
    Contact({-0.95f, 0, 0}, 6.0f, {0.04f, 0.04f, 0.04f});  // steps see it at -0.05 and then 0.05

    RunSeconds(0.4f);

    EXPECT_EQ(Texts(), (std::vector<std::string>{"Contact enter ZoneA", "Contact exit ZoneA", "Contact enter ZoneB"}));
}

TEST_F(TriggerEvents, OnlyEnabledComponentsHearIt) {
    GameObject* target = Box("Target", {0, 0, 0})->gameObject();
    target->AddComponent<TriggerLog>()->setEnabled(false);
    Contact({-2, 0, 0}, 3.0f);

    RunSeconds(0.5f);

    EXPECT_EQ(Texts(), (std::vector<std::string>{"Contact enter Target"}));
}

TEST_F(TriggerEvents, CollectedOnEnterIsHeardOnceAndNeverExits) {
    GameObject* ball = Sphere("Ball", {0, 0, 0}, 0.3f, true)->gameObject();
    ball->AddComponent<TriggerLog>();
    Contact({-2, 0, 0}, 3.0f)->AddComponent<Collector>();

    RunSeconds(2);

    EXPECT_EQ(Texts(), (std::vector<std::string>{"Ball enter Contact", "Contact enter Ball"}));
    EXPECT_EQ(scene.Find("Ball"), nullptr);
}

// How an object inside a trigger stops being there without moving out.
enum class Leave { DestroyObject, DisableCollider, DeactivateObject };
struct LeaveCase {
    const char* name;
    Leave how;
    bool comesBack;  // whether it can be brought back inside
};

class LeavingInsideTrigger : public TriggerEvents, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeavingInsideTrigger, GivesNoExitOnEitherSide) {
    const LeaveCase& c = GetParam();
    GameObject* zone = Box("Zone", {0, 0, 0}, {4, 4, 4}, true)->gameObject();
    zone->AddComponent<TriggerLog>();
    GameObject* piece = DynamicBox("Piece", {0, 0, 0})->gameObject();
    piece->GetComponent<Rigidbody>()->useGravity = false;
    piece->AddComponent<TriggerLog>();
    RunSeconds(0.1f);
    ASSERT_EQ(Texts(), (std::vector<std::string>{"Zone enter Piece", "Piece enter Zone"}));

    switch (c.how) {
        case Leave::DestroyObject: Destroy(piece); break;
        case Leave::DisableCollider: piece->GetComponent<BoxCollider>()->setEnabled(false); break;
        case Leave::DeactivateObject: piece->SetActive(false); break;
    }
    RunSeconds(0.5f);
    EXPECT_EQ(gEvents.size(), 2u) << "no exit for " << c.name;
    EXPECT_TRUE(world.triggerOverlaps().empty());

    if (!c.comesBack) return;
    if (c.how == Leave::DisableCollider) piece->GetComponent<BoxCollider>()->setEnabled(true);
    else piece->SetActive(true);
    RunSeconds(0.1f);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Zone enter Piece", "Piece enter Zone", "Zone enter Piece",
                                                 "Piece enter Zone"}))
        << "back inside, it enters anew";
}

INSTANTIATE_TEST_SUITE_P(Ways, LeavingInsideTrigger,
                         ::testing::Values(LeaveCase{"Destroyed", Leave::DestroyObject, false},
                                           LeaveCase{"ColliderDisabled", Leave::DisableCollider, true},
                                           LeaveCase{"Deactivated", Leave::DeactivateObject, true}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(TriggerEvents, TriggerKeepsWorkingAfterItsGuestWasDestroyed) {
    GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true)->gameObject();
    zone->AddComponent<TriggerLog>();
    Destroy(DynamicBox("First", {0, 0, 0})->gameObject());
    RunSeconds(0.1f);
    gEvents.clear();

    Contact({-3, 0, 0}, 6.0f);
    RunSeconds(1);

    EXPECT_EQ(Texts(), (std::vector<std::string>{"Zone enter Contact", "Contact enter Zone", "Zone exit Contact",
                                                 "Contact exit Zone"}));
}

}  // namespace
}  // namespace loom::test
