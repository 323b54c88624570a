// The physics components as a scene file sets them: every data field under its name, and the loaded
// objects at work in the world.
#include <string>

#include "platform/core/GameObject.h"
#include "platform/data/AssetDatabase.h"
#include "platform/data/SceneLoader.h"
#include "platform/physics/Cloth.h"
#include "platform/physics/ClothPlaneCollider.h"
#include "platform/physics/ClothWind.h"
#include "platform/physics/Rope.h"
#include "tests/unit/physics/PhysicsFixture.h"

namespace loom::test {
namespace {

// Both tests load this text, and the numbers they expect are worked out from it, so a changed
// value or name here must be followed there. Cloth refers to Piece/Floor, which comes after it in
// the text, so the reference has to resolve whatever the order of the objects.
constexpr const char* kScene = R"({"name": "Fields", "objects": [
  {"name": "Step", "position": [0, 0, 5], "components": [
    {"type": "BoxCollider", "center": [0, 0.5, 0], "size": [2, 1, 3], "isTrigger": false}]},
  {"name": "Ball", "components": [{"type": "SphereCollider", "radius": 0.25, "isTrigger": true}]},
  {"name": "Post", "components": [{"type": "CapsuleCollider", "radius": 0.2, "height": 3, "direction": 2}]},
  {"name": "Piece", "components": [
    {"type": "Rigidbody", "mass": 0.05, "drag": 0.4, "angularDrag": 0.5, "useGravity": false,
     "isKinematic": true, "freezeRotation": true}],
   "children": [
    {"name": "Cloth", "components": [
      {"type": "Cloth", "size": [0.3, 0.9], "resolution": 6, "anchor": "Corners", "mass": 0.1,
       "stretchingStiffness": 0.8, "bendingStiffness": 0.3, "damping": 0.05, "friction": 0.2,
       "useGravity": false, "externalAcceleration": [0, 0, 1], "randomAcceleration": [0.5, 0, 0],
       "planeColliders": [{"ref": "Piece/Floor", "component": "ClothPlaneCollider"}]}]},
    {"name": "Floor", "components": [{"type": "ClothPlaneCollider", "center": [0, -1, 0]}]}]},
  {"name": "Wind", "components": [{"type": "ClothWind", "mainStrength": 5, "turbulence": 0.5}]},
  {"name": "Yarn", "components": [
    {"type": "Rope", "startPoint": [0, 0, -1], "endPoint": [0, 0, 1], "segments": 8, "mass": 0.05,
     "stiffness": 0.7, "radius": 0.04, "pinStart": true, "pinEnd": false, "useColorOverride": true,
     "overrideColor": [1, 0, 0, 1]}]}
]})";

class DataFields : public PhysicsFixture {
protected:
    // As a member of the derived fixture it is built after the inherited scene, engine and world,
    // and destroyed before them.
    AssetDatabase assets{std::string(LOOM_SOURCE_DIR) + "/assets"};
};

TEST_F(DataFields, EveryDataFieldLoadsUnderItsName) {
    SceneLoader::LoadText(assets, kScene, "fields.json", scene);

    auto* step = scene.Find("Step")->GetComponent<BoxCollider>();
    // These comparisons are exact: a decimal such as 0.05 must arrive as the very float that the
    // literal 0.05f gives.
    EXPECT_EQ(step->center, Vector3(0, 0.5f, 0));
    EXPECT_EQ(step->size, Vector3(2, 1, 3));
    EXPECT_TRUE(scene.Find("Ball")->GetComponent<SphereCollider>()->isTrigger);
    EXPECT_EQ(scene.Find("Ball")->GetComponent<SphereCollider>()->radius, 0.25f);
    auto* post = scene.Find("Post")->GetComponent<CapsuleCollider>();
    EXPECT_EQ(post->height, 3.0f);
    // Direction 2 lays the capsule along z.
    EXPECT_EQ(post->direction, 2);

    auto* rb = scene.Find("Piece")->GetComponent<Rigidbody>();
    EXPECT_EQ(rb->mass, 0.05f);
    EXPECT_EQ(rb->drag, 0.4f);
    EXPECT_EQ(rb->angularDrag, 0.5f);
    EXPECT_FALSE(rb->useGravity);
    EXPECT_TRUE(rb->isKinematic);
    EXPECT_TRUE(rb->freezeRotation);

    auto* cloth = scene.Find("Cloth")->GetComponent<Cloth>();
    EXPECT_EQ(cloth->size, Vector2(0.3f, 0.9f));
    EXPECT_EQ(cloth->resolution, 6);
    // The scene text gives the anchor as a word, which has to come out as the enum value.
    EXPECT_EQ(cloth->anchor, ClothAnchor::Corners);
    EXPECT_EQ(cloth->bendingStiffness, 0.3f);
    EXPECT_FALSE(cloth->useGravity);
    EXPECT_EQ(cloth->externalAcceleration, Vector3(0, 0, 1));
    EXPECT_EQ(cloth->randomAcceleration, Vector3(0.5f, 0, 0));
    // An assertion, because the next line indexes the list. The centre of (0, -1, 0) then shows
    // that the entry is the Floor's own collider.
    ASSERT_EQ(cloth->planeColliders.size(), 1u);
    EXPECT_EQ(cloth->planeColliders[0]->center, Vector3(0, -1, 0));

    auto* wind = scene.Find("Wind")->GetComponent<ClothWind>();
    EXPECT_EQ(wind->mainStrength, 5.0f);
    EXPECT_EQ(wind->turbulence, 0.5f);

    auto* rope = scene.Find("Yarn")->GetComponent<Rope>();
    EXPECT_EQ(rope->segments, 8);
    EXPECT_EQ(rope->stiffness, 0.7f);
    EXPECT_TRUE(rope->pinStart);
    EXPECT_TRUE(rope->useColorOverride);
    EXPECT_EQ(rope->overrideColor, Color::red());
}

TEST_F(DataFields, LoadedObjectsJoinTheWorld) {
    SceneLoader::LoadText(assets, kScene, "fields.json", scene);
    RaycastHit hit;
    // Cast before a frame has run, so loading alone must make the colliders visible to queries. At
    // y = 0.5 the ray meets the Step at mid-height, as its centre is raised by 0.5, and passes
    // over the Ball and the Post, whose radii are only 0.25 and 0.2.
    ASSERT_TRUE(Physics::Raycast({0, 0.5f, 0}, Vector3::forward(), hit));
    EXPECT_EQ(hit.collider->name(), "Step");
    // The Step is centred at z = 5 and 3 deep, so its near face is at 5 - 1.5 = 3.5, measured from
    // a ray starting at z = 0.
    EXPECT_FLOAT_EQ(hit.distance, 3.5f);
    // Six frames at 60 a second, so that the cloth and the rope have been simulated before their
    // points are read.
    RunSeconds(0.1f);
    EXPECT_FALSE(scene.Find("Cloth")->GetComponent<Cloth>()->vertices().empty());
    // Eight segments in a row have nine points, counting both ends.
    EXPECT_EQ(scene.Find("Yarn")->GetComponent<Rope>()->points().size(), 9u);
}

}  // namespace
}  // namespace loom::test
