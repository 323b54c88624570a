// The dress marker: the nearest dress vertex to its probe within the probe's height band on the back of
// the dress, the fallback to the whole back, ties going to the earlier vertex, vertices at z = 0 never
// counting; the probe's place; and the skewer pack riding the marker for a second after a correct door.
#include <cmath>
#include <memory>
#include <vector>

#include "game/dress/ClothesLocator.h"
#include "platform/render/Mesh.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "tests/unit/player/PlayerFixture.h"
#include "tests/support/CaseNames.h"

namespace loomline::testing {
namespace {

using loom::Vector3;

// Hangs a dress and a marker under the player and checks where the marker's ClothesLocator finds
// the dress. The tests share one pattern: fill the mesh through SetVertices, let frames run, then
// read the marker or the locator's public state. The table cases instead put a probe point
// straight to the search, on a dress that has been turned. The last two tests raise the door event
// and follow the packs that ride on the located point.
class LocatorTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        scene->BeginBatch();
        loom::GameObject* gown = scene->CreateGameObject("Dress", player->transform());
        renderer = gown->AddComponent<loom::SkinnedMeshRenderer>();
        renderer->sharedMesh = &mesh;
        marker = scene->CreateGameObject("DressMarker", player->transform());
        marker->transform()->setLocalPosition({0, 0.1f, 0.2f});
        locator = marker->AddComponent<ClothesLocator>();
        // Assigned before EndBatch, so the locator already has its dress when the batch closes.
        locator->ClothesmeshRenderer = renderer;
        scene->EndBatch();
    }
    void SetVertices(std::vector<Vector3> v) { mesh.setVertices(std::move(v)); }

    // The renderer holds a pointer to this mesh, so SetVertices changes the dress already standing
    // in the scene.
    loom::Mesh mesh{"TestDress"};
    loom::SkinnedMeshRenderer* renderer = nullptr;
    loom::GameObject* marker = nullptr;
    ClothesLocator* locator = nullptr;
};

// One row of the search table. The points stay in the dress's space so that they can be compared
// by eye; the test converts them to world space, and what supplies the case name.
struct SearchCase {
    const char* what;
    std::vector<Vector3> vertices;  // in the dress's space
    Vector3 probe;                  // in the dress's space
    Vector3 expected;               // in the dress's space
};

// In the second row the probe is at height 0.4. The vertex at 0.505 is only about 0.15 away but
// 0.105 above, so the one at 0.41 wins from about 1.3 away. In the third row no back vertex is
// within 0.1 of that height, so the fallback takes the nearer of the two back ones, while the
// closer vertex at z = 0.3 is ignored for being in front.
const SearchCase kSearches[] = {
    {"the height band comes before distance",
     {{-0.7f, 0.9f, -0.01f}, {-0.5f, 0.45f, -0.3f}, {-0.4f, 0.32f, -0.5f}}, {-0.75f, 0.4f, 0}, {-0.5f, 0.45f, -0.3f}},
    {"just over 0.1 above is out of the band",
     {{-0.75f, 0.505f, -0.1f}, {0.2f, 0.41f, -0.9f}}, {-0.75f, 0.4f, 0}, {0.2f, 0.41f, -0.9f}},
    {"nothing at the probe's height: the nearest on the back at any height",
     {{-0.7f, 0.9f, -0.1f}, {-0.2f, 1.5f, -0.1f}, {-0.75f, 0.6f, 0.3f}}, {-0.75f, 0.4f, 0}, {-0.7f, 0.9f, -0.1f}},
    {"the front never counts, not even in the band",
     {{-0.75f, 0.4f, 0.2f}, {0, 1.2f, -0.5f}}, {-0.75f, 0.4f, 0}, {0, 1.2f, -0.5f}},
    {"a tie goes to the earlier vertex", {{-0.75f, 0.45f, -0.3f}, {-0.75f, 0.35f, -0.3f}}, {-0.75f, 0.4f, 0},
     {-0.75f, 0.45f, -0.3f}},
    {"a tie goes to the earlier vertex, whichever it is", {{-0.75f, 0.35f, -0.3f}, {-0.75f, 0.45f, -0.3f}},
     {-0.75f, 0.4f, 0}, {-0.75f, 0.35f, -0.3f}},
    {"a vertex at z = 0 never qualifies", {{-0.75f, 0.4f, 0}, {-0.75f, 0.4f, -0.5f}}, {-0.75f, 0.4f, 0},
     {-0.75f, 0.4f, -0.5f}},
    {"only vertices at z = 0 or in front: the dress's origin", {{-0.75f, 0.4f, 0}, {0.3f, 0.2f, 0.4f}},
     {-0.75f, 0.4f, 0}, {0, 0, 0}},
    {"an empty dress: its origin", {}, {-0.75f, 0.4f, 0}, {0, 0, 0}},
};

class LocatorSearch : public LocatorTest, public ::testing::WithParamInterface<SearchCase> {};

// The dress stands turned and moved, so the search works in its own space and answers in the world's.
TEST_P(LocatorSearch, FindsTheVertex) {
    const SearchCase& c = GetParam();
    renderer->transform()->setLocalPosition({0.5f, 0.2f, 1});
    renderer->transform()->setLocalEulerAngles({0, 90, 0});
    SetVertices(c.vertices);
    Frames(1);
    const loom::Transform* space = renderer->transform();
    const Vector3 found = locator->NearestVertexToFirstYPos(space->TransformPoint(c.probe));
    const Vector3 expected = space->TransformPoint(c.expected);
    // Compared with a tolerance because the quarter turn and the trip between spaces round the
    // floats.
    EXPECT_LT((found - expected).magnitude(), 1e-5f) << found.x << ", " << found.y << ", " << found.z;
}

INSTANTIATE_TEST_SUITE_P(Table, LocatorSearch, ::testing::ValuesIn(kSearches),
                         loomline::testing::NamedBy([](const SearchCase& c) { return c.what; }));

TEST_F(LocatorTest, TheProbeSitsBesideTheParentAndTheMarkerMovesOntoTheDress) {
    // Away from the origin, so a probe that left out the parent's position would land in the wrong
    // place.
    player->transform()->setPosition({3, 0, 10});
    // Only the first vertex qualifies: the second is nearer to P but in front at z = 0.25, and the
    // third is a full unit above it. The marker should therefore reach (3, 0, 10) + (-0.6, 0.55,
    // -0.1) = (2.4, 0.55, 9.9).
    SetVertices({{-0.6f, 0.55f, -0.1f}, {-0.75f, 0.5f, 0.25f}, {-0.75f, 1.5f, -0.1f}});
    Frames(1);
    EXPECT_EQ(locator->positionToLookClosestPoint, Vector3(-0.75f, 0.4000001f, 0));
    float threeSteps = 0.4f;
    // Steps to the third float above 0.4f, which pins the probe's height exactly where a tolerance
    // would also accept plain 0.4f.
    for (int i = 0; i < 3; ++i) threeSteps = std::nextafter(threeSteps, 1.0f);
    EXPECT_EQ(locator->positionToLookClosestPoint.y, threeSteps);
    EXPECT_EQ(locator->childPivot, Vector3(0, 0.1f, 0.2f));
    // P = probe + parent + pivot = (2.25, 0.5000001, 10.2): in the dress's space (-0.75, 0.5, 0.2).
    EXPECT_LT((marker->transform()->position() - Vector3(2.4f, 0.55f, 9.9f)).magnitude(), 1e-4f);
    EXPECT_EQ(locator->closestPoint, marker->transform()->position());
}

TEST_F(LocatorTest, AMaxScanMovesTheProbeSideways) {
    locator->maxScan = 0.2f;
    // The vertices differ only in x, with the midpoint at -0.45. A probe left at its usual -0.75
    // would pick the second, so finding the first proves that maxScan moved it past the midpoint.
    SetVertices({{-0.15f, 0.5f, -0.1f}, {-0.75f, 0.5f, -0.1f}});
    Frames(1);
    EXPECT_LT((marker->transform()->position() - player->transform()->TransformPoint({-0.15f, 0.5f, -0.1f})).magnitude(),
              1e-4f);
}

TEST_F(LocatorTest, ADressThatChangesItsVertexCountIsReadAfresh) {
    SetVertices({{-0.7f, 0.5f, -0.1f}});
    Frames(1);
    // Grows the dress from one vertex to three. The first is out of the height band, and of the
    // other two the one at -0.7 is nearer to the probe, so the answer sits at an index the old
    // mesh did not have.
    SetVertices({{-0.1f, 1.5f, -0.1f}, {-0.7f, 0.45f, -0.2f}, {-0.2f, 0.5f, -0.1f}});
    Frames(1);
    EXPECT_EQ(locator->diff.size(), 3u);
    EXPECT_EQ(locator->verticesCached.data(), mesh.vertices().data());  // read in place, not copied
    EXPECT_LT((marker->transform()->position() - player->transform()->TransformPoint({-0.7f, 0.45f, -0.2f})).magnitude(),
              1e-4f);
}

TEST_F(LocatorTest, TheSkewerPackRidesTheDressForASecond) {
    SetVertices({{-0.6f, 0.45f, -0.2f}});
    loom::GameObject* pack = scene->CreateGameObject("SkewerPack");
    // Starts switched off, so finding it active after the event shows that the ride turned it on.
    pack->SetActive(false);
    Frames(2);
    hub().OnPlayerPassedDoorsMiniSkewer.Raise(pack->transform());
    EXPECT_TRUE(pack->activeSelf());
    // No frame runs between Raise and this check, so the placing has to happen inside the event
    // call.
    EXPECT_EQ(pack->transform()->position(), locator->closestPoint);  // placed at once
    // The player moves on each pass, so a pack placed only once would fall behind closestPoint.
    // All 50 frames fall within the ride, and the quarter second after them carries it past its
    // end.
    for (int i = 0; i < 50; ++i) {
        player->transform()->setPosition(player->transform()->position() + Vector3(0, 0, 0.05f));
        Frames(1);
        ASSERT_TRUE(pack->activeSelf()) << "frame " << i;
        EXPECT_EQ(pack->transform()->position(), locator->closestPoint);
    }
    Seconds(0.25);
    EXPECT_FALSE(pack->activeSelf());
}

TEST_F(LocatorTest, TwoPacksRideAtOnceAndAClearedPackEndsItsRide) {
    SetVertices({{-0.6f, 0.45f, -0.2f}});
    loom::GameObject* first = scene->CreateGameObject("First");
    loom::GameObject* second = scene->CreateGameObject("Second");
    Frames(1);
    hub().OnPlayerPassedDoorsMiniSkewer.Raise(first->transform());
    Seconds(0.5);
    hub().OnPlayerPassedDoorsMiniSkewer.Raise(second->transform());
    // Destroyed halfway through its ride, so the locator must cope with a pack that disappears
    // while the second is still riding.
    scene->Destroy(first);
    // The first ride would have ended by now, at 1.1 seconds, but the second is only 0.6 seconds
    // in and must stay active. Another half second brings it to 1.1, past its own end.
    Seconds(0.6);
    EXPECT_TRUE(second->activeSelf());
    Seconds(0.5);
    EXPECT_FALSE(second->activeSelf());
}

}  // namespace
}  // namespace loomline::testing
