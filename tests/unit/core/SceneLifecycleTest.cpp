// The scene's lifecycle: the order of hooks when a scene is built, components are added, objects are
// activated, and objects are destroyed at the end of the frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace loom {
namespace {

// Components record every hook call as text in one global log, which the tests compare with the
// expected sequence. Recorder writes the entries, its two subclasses change only the execution
// order, and small components written for one test act from inside a frame. Tests build objects in
// the fixture's scene, run frames through the engine and often clear the log between steps, so
// that a comparison covers one step alone. Awake and OnEnable come while active objects are built
// or when they are activated; Start, the updates and the release of destroyed objects come from
// running a frame.
std::vector<std::string> gCalls;

// Records every hook it receives as "<object>.<hook>".
class Recorder : public Component {
public:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

protected:
    // The entry carries the object's name and not the component's type, so two recorders on one
    // object give equal entries, as C does in the batch test.
    void Note(const char* hook) { gCalls.push_back(name() + "." + hook); }
};

// A lower number runs first: -1 puts this one ahead of a plain Recorder, which sets no order of
// its own.
class EarlyRecorder : public Recorder {
public:
    static constexpr int kExecutionOrder = -1;
};

// With 5 it runs after plain Recorders, even those on objects created later.
class LateRecorder : public Recorder {
public:
    static constexpr int kExecutionOrder = 5;
};

class SceneLifecycle : public ::testing::Test {
protected:
    void SetUp() override { gCalls.clear(); }
    // Declared before the engine, which is built with a reference to it; the scene is thus made
    // first and destroyed last.
    Scene scene;
    Engine engine{scene};
};

TEST_F(SceneLifecycle, FirstTutorialFrame) {
    // One object with one component: created, enabled, started before its first update.
    GameObject* go = scene.CreateGameObject("Hero");
    go->AddComponent<Recorder>();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"Hero.Awake", "Hero.OnEnable"}));
    engine.RunFrame(1.0 / 60);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"Hero.Awake", "Hero.OnEnable", "Hero.Start", "Hero.Update",
                                                "Hero.LateUpdate"}));
}

TEST_F(SceneLifecycle, BatchRunsAwakeByExecutionOrderThenHierarchy) {
    scene.BeginBatch();
    GameObject* a = scene.CreateGameObject("A");
    a->AddComponent<Recorder>();
    GameObject* b = scene.CreateGameObject("B", a->transform());
    b->AddComponent<LateRecorder>();
    GameObject* c = scene.CreateGameObject("C");
    c->AddComponent<EarlyRecorder>();
    c->AddComponent<Recorder>();
    EXPECT_TRUE(gCalls.empty()) << "nothing wakes before the batch ends";
    scene.EndBatch();
    // C's EarlyRecorder (-1) comes first, then the plain recorders of A and C in hierarchy order,
    // then B's LateRecorder (5), although B is A's child and was made before C. Each component
    // gets its Awake and OnEnable as a pair before the next one wakes.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"C.Awake", "C.OnEnable", "A.Awake", "A.OnEnable", "C.Awake",
                                                "C.OnEnable", "B.Awake", "B.OnEnable"}));
    gCalls.clear();
    engine.RunFrame(1.0 / 60);
    // Each phase passes over all four components before the next phase starts, in the same order
    // as they woke.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"C.Start", "A.Start", "C.Start", "B.Start", "C.Update", "A.Update",
                                                "C.Update", "B.Update", "C.LateUpdate", "A.LateUpdate",
                                                "C.LateUpdate", "B.LateUpdate"}));
}

TEST_F(SceneLifecycle, InactiveObjectWakesWhenActivated) {
    GameObject* go = scene.CreateGameObject("Sleeper");
    // This has to come before AddComponent, since a component added to an active object wakes at
    // once.
    go->SetActive(false);
    go->AddComponent<Recorder>();
    engine.RunFrame(1.0 / 60);
    EXPECT_TRUE(gCalls.empty());
    go->SetActive(true);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"Sleeper.Awake", "Sleeper.OnEnable"}));
    go->SetActive(false);
    EXPECT_EQ(gCalls.back(), "Sleeper.OnDisable");
}

TEST_F(SceneLifecycle, DeactivatingAParentDisablesChildren) {
    GameObject* parent = scene.CreateGameObject("P");
    GameObject* child = scene.CreateGameObject("K", parent->transform());
    child->AddComponent<Recorder>();
    gCalls.clear();
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    // The child's own flag is untouched by its parent; only activeInHierarchy takes the parents
    // into account.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(gCalls, (std::vector<std::string>{"K.OnDisable"}));
    engine.RunFrame(1.0 / 60);
    EXPECT_EQ(gCalls.size(), 1u) << "no Start or Update while inactive";
}

TEST_F(SceneLifecycle, DisabledComponentStartsOnlyWhenEnabled) {
    GameObject* go = scene.CreateGameObject("D");
    auto* r = go->AddComponent<Recorder>();
    // Awake and OnEnable already ran inside AddComponent, so disabling logs OnDisable. Start had
    // not run yet and stays due until the component is enabled.
    r->setEnabled(false);
    engine.RunFrame(1.0 / 60);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"D.Awake", "D.OnEnable", "D.OnDisable"}));
    gCalls.clear();
    r->setEnabled(true);
    engine.RunFrame(1.0 / 60);
    // Enabling again repeats OnEnable but not Awake, and the Start left over from before comes
    // ahead of the first Update.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"D.OnEnable", "D.Start", "D.Update", "D.LateUpdate"}));
}

// Destroys a named object during its Update and checks it still exists until the frame ends.
class Destroyer : public Component {
public:
    Ref<GameObject> victim;
    bool sawVictimAlive = false;
    bool sawChildDying = false;   // the victim's child, asked after the victim was destroyed
    bool sawSelfDying = true;     // this object, which nobody destroys
    void Update() override {
        // The reference reads null once the victim is released, so later frames do nothing. While
        // it is set, the victim must have at least one child, because GetChild(0) is used
        // unchecked.
        if (!victim) return;
        // Read before Destroy, so that sawChildDying turns true only if the Destroy call itself
        // made the difference.
        const bool childDyingBefore = victim->transform()->GetChild(0)->gameObject()->IsBeingDestroyed();
        Destroy(victim.get());
        // Finding the Recorder shows that the victim keeps its components after Destroy, not just
        // that the reference is still set.
        sawVictimAlive = victim && victim->GetComponent<Recorder>() != nullptr;
        sawChildDying = !childDyingBefore && victim->transform()->GetChild(0)->gameObject()->IsBeingDestroyed();
        sawSelfDying = gameObject()->IsBeingDestroyed();
    }
};

TEST_F(SceneLifecycle, DestroyTakesEffectAtTheEndOfTheFrame) {
    GameObject* victim = scene.CreateGameObject("V");
    victim->AddComponent<Recorder>();
    GameObject* child = scene.CreateGameObject("VC", victim->transform());
    child->AddComponent<Recorder>();
    auto* d = scene.CreateGameObject("Killer")->AddComponent<Destroyer>();
    d->victim = victim;
    Ref<GameObject> childRef = child;
    engine.RunFrame(1.0 / 60);  // start + update: Destroyer runs after V (created later)
    EXPECT_TRUE(d->sawVictimAlive);
    EXPECT_TRUE(d->sawChildDying) << "a child is being destroyed once its parent is";
    EXPECT_FALSE(d->sawSelfDying);
    EXPECT_FALSE(d->victim) << "released at the end of the frame";
    EXPECT_FALSE(childRef) << "children go with their parent";
    // V updated and late-updated in the frame of its destruction, then was disabled and destroyed.
    std::vector<std::string> tail(gCalls.end() - 4, gCalls.end());
    // The whole tree is disabled before any of it gets OnDestroy, and in both passes the parent
    // comes before the child.
    EXPECT_EQ(tail, (std::vector<std::string>{"V.OnDisable", "VC.OnDisable", "V.OnDestroy", "VC.OnDestroy"}));
    EXPECT_NE(std::find(gCalls.begin(), gCalls.end(), "V.LateUpdate"), gCalls.end());
    EXPECT_EQ(scene.Find("V"), nullptr);
    // Only Killer is left: V and VC are both gone from the count.
    EXPECT_EQ(scene.objectCount(), 1u);
}

TEST_F(SceneLifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
    struct Spawner : Component {
        bool done = false;
        void Update() override {
            // Without the flag every frame would add another New, and the second frame's log would
            // hold a further Awake and OnEnable.
            if (done) return;
            done = true;
            gameObject()->scene()->CreateGameObject("New")->AddComponent<Recorder>();
        }
    };
    scene.CreateGameObject("S")->AddComponent<Spawner>();
    engine.RunFrame(1.0 / 60);
    // The new object wakes inside the spawner's Update, but gets no Start, Update or LateUpdate in
    // that frame, even though the LateUpdate phase was still to come.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"New.Awake", "New.OnEnable"}));
    gCalls.clear();
    engine.RunFrame(1.0 / 60);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"New.Start", "New.Update", "New.LateUpdate"}));
}

TEST_F(SceneLifecycle, InstantiateClonesTreeAndWakesAtOnce) {
    Scene templates("Templates");
    GameObject* t = templates.CreateGameObject("Tpl");
    t->setTag(Tag("Obstacle"));
    t->transform()->setLocalPosition({1, 2, 3});
    GameObject* tc = templates.CreateGameObject("Arm", t->transform());
    tc->AddComponent<Recorder>();
    tc->SetActive(false);
    // Drops whatever building the template logged, so that the checks below see only hooks of the
    // clone.
    gCalls.clear();
    Scene::SetActive(&scene);
    GameObject* holder = scene.CreateGameObject("Holder");
    holder->transform()->setPosition({10, 0, 0});
    GameObject* clone = scene.Instantiate(*t, holder->transform());
    EXPECT_EQ(clone->name(), "Tpl");
    EXPECT_EQ(clone->tag(), Tag("Obstacle"));
    // The template's local position (1, 2, 3) is kept under the holder at (10, 0, 0), which gives
    // (11, 2, 3) in the world.
    EXPECT_EQ(clone->transform()->position(), Vector3(11, 2, 3));
    ASSERT_EQ(clone->transform()->childCount(), 1);
    GameObject* arm = clone->transform()->GetChild(0)->gameObject();
    EXPECT_FALSE(arm->activeSelf());
    // The clone has a component of its own; sharing the template's would tie the two objects
    // together.
    EXPECT_NE(arm->GetComponent<Recorder>(), tc->GetComponent<Recorder>());
    EXPECT_TRUE(gCalls.empty()) << "the inactive clone waits for activation";
    arm->SetActive(true);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"Arm.Awake", "Arm.OnEnable"}));
}

// A clone made ahead under an inactive object sleeps there; moved into the scene it wakes as a clone made
// there would: execution order first, then the order its components were made, an inactive child
// still waiting, and its local pose kept under the new parent.
TEST_F(SceneLifecycle, CloneMadeAheadWakesWhenMovedAsAFreshCloneWould) {
    Scene templates("Templates");
    GameObject* t = templates.CreateGameObject("Tpl");
    t->AddComponent<Recorder>();
    t->transform()->setLocalPosition({1, 2, 3});
    templates.CreateGameObject("Early", t->transform())->AddComponent<EarlyRecorder>();
    GameObject* sleeper = templates.CreateGameObject("Sleeper", t->transform());
    sleeper->AddComponent<Recorder>();
    sleeper->SetActive(false);
    gCalls.clear();
    Scene::SetActive(&scene);
    GameObject* shelf = scene.CreateGameObject("Shelf");
    // The shelf must be inactive before the clone is made, otherwise the clone would wake under it
    // straight away.
    shelf->SetActive(false);
    GameObject* clone = scene.Instantiate(*t, shelf->transform());
    engine.RunFrame(1.0 / 60);
    EXPECT_TRUE(gCalls.empty()) << "asleep on the shelf";

    GameObject* level = scene.CreateGameObject("Level");
    level->transform()->setPosition({10, 0, 0});
    scene.MoveInBatch(clone, level->transform());
    // Early is a child of Tpl and its component was made later, yet its order of -1 puts it first.
    // Sleeper logs nothing, because its own active flag is off.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"Early.Awake", "Early.OnEnable", "Tpl.Awake", "Tpl.OnEnable"}));
    EXPECT_EQ(clone->transform()->position(), Vector3(11, 2, 3));
    gCalls.clear();
    engine.RunFrame(1.0 / 60);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"Early.Start", "Tpl.Start", "Early.Update", "Tpl.Update",
                                                "Early.LateUpdate", "Tpl.LateUpdate"}));
}

TEST_F(SceneLifecycle, RefReadsNullAfterRelease) {
    GameObject* go = scene.CreateGameObject("R");
    auto* r = go->AddComponent<Recorder>();
    Ref<Recorder> ref = r;
    // A component that nobody destroys by itself: its reference must go null along with the
    // object.
    Ref<Transform> tr = go->transform();
    EXPECT_EQ(ref.get(), r);
    Destroy(go);
    EXPECT_TRUE(ref) << "alive until the end of the frame";
    engine.RunFrame(1.0 / 60);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(tr);
    // A new object may reuse the slot; the old handle must not see it.
    Ref<GameObject> fresh = scene.CreateGameObject("Fresh");
    EXPECT_FALSE(ref);
    EXPECT_TRUE(fresh);
}

TEST_F(SceneLifecycle, DestroyingAComponentLeavesItsObject) {
    GameObject* go = scene.CreateGameObject("Keep");
    auto* r = go->AddComponent<Recorder>();
    engine.RunFrame(1.0 / 60);
    gCalls.clear();
    Destroy(r);
    engine.RunFrame(1.0 / 60);
    // A destroyed component still finishes the frame with Update and LateUpdate; only then come
    // OnDisable and OnDestroy. Start is absent because the first frame already ran it.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"Keep.Update", "Keep.LateUpdate", "Keep.OnDisable", "Keep.OnDestroy"}));
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(scene.Find("Keep"), go);
}

TEST_F(SceneLifecycle, ApplicationPauseAndQuitReachEnabledComponents) {
    struct PauseWatcher : Component {
        // The watcher keeps its own list, which the test reads after Quit, so Quit must call the
        // hook without releasing the component.
        std::vector<std::string> seen;
        void OnApplicationPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
        void OnApplicationQuit() override { seen.push_back("quit"); }
    };
    auto* w = scene.CreateGameObject("W")->AddComponent<PauseWatcher>();
    engine.SetPaused(true);
    engine.SetPaused(true);  // no repeat while already paused
    engine.SetPaused(false);
    engine.Quit();
    EXPECT_EQ(w->seen, (std::vector<std::string>{"pause", "resume", "quit"}));
}

}  // namespace
}  // namespace loom
