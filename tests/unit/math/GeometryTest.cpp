// Boxes, rays, planes and rectangles.
#include <gtest/gtest.h>

#include "Near.h"
#include "platform/math/Bounds.h"
#include "platform/math/Plane.h"
#include "platform/math/Ray.h"
#include "platform/math/Rect.h"

namespace loom {
namespace {

using test::Near;

TEST(Bounds, CentreAndSize) {
    // The second argument is the full size, not the half size: centre (1, 2, 3) with size (2, 4,
    // 6) reaches from the origin to (2, 4, 6).
    Bounds b({1, 2, 3}, {2, 4, 6});
    EXPECT_EQ(b.extents, Vector3(1, 2, 3));
    EXPECT_EQ(b.min(), Vector3(0, 0, 0));
    EXPECT_EQ(b.max(), Vector3(2, 4, 6));
    b.SetMinMax({-1, -1, -1}, {1, 3, 1});
    EXPECT_EQ(b.center, Vector3(0, 1, 0));
    EXPECT_EQ(b.size(), Vector3(2, 4, 2));
    // Expand adds to the full size, so 2 moves each face out by 1 and the centre stays put.
    b.Expand(2);
    EXPECT_EQ(b.size(), Vector3(4, 6, 4));
}

TEST(Bounds, EncapsulateGrowsJustEnough) {
    Bounds b({0, 0, 0}, {2, 2, 2});
    // Only the face that the point lies beyond moves. The box spans -1 to 1, so max x becomes 5
    // while min x stays at -1, which also shifts the centre.
    b.Encapsulate(Vector3(5, 0, 0));
    EXPECT_EQ(b.min(), Vector3(-1, -1, -1));
    EXPECT_EQ(b.max(), Vector3(5, 1, 1));
    b.Encapsulate(Vector3(0, 0, 0));  // already inside
    EXPECT_EQ(b.max(), Vector3(5, 1, 1));
    // The added box is 1 high around y = -10, so its lower face at -10.5 becomes the new minimum.
    b.Encapsulate(Bounds({0, -10, 0}, {1, 1, 1}));
    EXPECT_EQ(b.min(), Vector3(-1, -10.5f, -1));
}

TEST(Bounds, ContainmentIntersectionAndClosestPoint) {
    const Bounds b({0, 0, 0}, {2, 2, 2});
    EXPECT_TRUE(b.Contains({1, 1, 1}));  // a corner counts
    EXPECT_TRUE(b.Contains({0, 0.5f, -0.5f}));
    EXPECT_FALSE(b.Contains({1.01f, 0, 0}));
    EXPECT_TRUE(b.Intersects(Bounds({2, 0, 0}, {2, 2, 2})));  // touching faces
    EXPECT_FALSE(b.Intersects(Bounds({2.1f, 0, 0}, {2, 2, 2})));
    // Each coordinate is clamped to the box on its own: 5 becomes 1, 0.5 stays and -3 becomes -1.
    // A point inside is therefore its own closest point.
    EXPECT_EQ(b.ClosestPoint({5, 0.5f, -3}), Vector3(1, 0.5f, -1));
    EXPECT_EQ(b.ClosestPoint({0.5f, 0.5f, 0.5f}), Vector3(0.5f, 0.5f, 0.5f));
    // The nearest face is at x = 1, so the distance is 3 and the squared distance 9.
    EXPECT_FLOAT_EQ(b.SqrDistance({4, 0, 0}), 9.0f);
}

TEST(Bounds, RayHitsFromOutsideAndInside) {
    const Bounds b({0, 0, 10}, {2, 2, 2});
    float d = -1;
    // Ray normalises its direction, so the hit distance is in world units: the near face at z = 9
    // gives 9, not 9 / 5.
    EXPECT_TRUE(b.IntersectRay(Ray({0, 0, 0}, {0, 0, 5}), d));
    EXPECT_FLOAT_EQ(d, 9.0f);
    // A ray that starts inside the box hits at distance 0, not at the face where it leaves.
    EXPECT_TRUE(b.IntersectRay(Ray({0, 0, 10}, {1, 0, 0}), d));
    EXPECT_FLOAT_EQ(d, 0.0f);
    // A box behind the origin is a miss, and so is one the ray passes beside, here at y = 5 when
    // the box ends at y = 1.
    EXPECT_FALSE(b.IntersectRay(Ray({0, 0, 0}, {0, 0, -1}), d));
    EXPECT_FALSE(b.IntersectRay(Ray({0, 5, 0}, {0, 0, 1}), d));
}

TEST(Ray, DirectionIsUnitLength) {
    const Ray r({1, 1, 1}, {0, 0, 10});
    EXPECT_EQ(r.direction, Vector3::forward());
    EXPECT_EQ(r.GetPoint(2.5f), Vector3(1, 1, 3.5f));
}

TEST(Plane, DistancesAndRaycast) {
    // The normal is given with length 2 and stored with length 1; otherwise the distances below
    // would be doubled. The second argument is a point on the plane, so this is y = 1.
    const Plane ground(Vector3(0, 2, 0), Vector3(0, 1, 0));
    EXPECT_EQ(ground.normal, Vector3::up());
    EXPECT_FLOAT_EQ(ground.GetDistanceToPoint({5, 4, 5}), 3.0f);
    EXPECT_TRUE(ground.GetSide({0, 2, 0}));
    EXPECT_FALSE(ground.GetSide({0, 0, 0}));
    EXPECT_TRUE(Near(ground.ClosestPointOnPlane({3, 7, 4}), {3, 1, 4}));
    float enter = 0;
    EXPECT_TRUE(ground.Raycast(Ray({0, 5, 0}, {0, -1, 1}), enter));
    // The slanted ray drops 4 to reach y = 1 and moves 4 forward on the way. Its direction is
    // normalised, so enter is about 5.66, and GetPoint has to be asked of an equally normalised
    // ray.
    EXPECT_TRUE(Near(Ray({0, 5, 0}, {0, -1, 1}).GetPoint(enter), {0, 1, 4}));
    EXPECT_FALSE(ground.Raycast(Ray({0, 5, 0}, {0, 1, 0}), enter));  // plane behind
    // Although the ray misses, enter is still written, as a negative distance to the plane behind
    // it. Callers must test the return value before using enter as a hit.
    EXPECT_LT(enter, 0.0f);
    EXPECT_FALSE(ground.Raycast(Ray({0, 5, 0}, {1, 0, 0}), enter));  // parallel
}

TEST(Rect, EdgesAndContainment) {
    const Rect r(10, 20, 30, 40);
    EXPECT_EQ(r.xMax(), 40.0f);
    EXPECT_EQ(r.yMax(), 60.0f);
    EXPECT_EQ(r.center(), Vector2(25, 40));
    EXPECT_TRUE(r.Contains({10, 20}));   // minimum edge inclusive
    EXPECT_FALSE(r.Contains({40, 30}));  // maximum edge exclusive
    EXPECT_TRUE(r.Contains({39.9f, 59.9f}));
    // A negative width and height describe the same area from the opposite corner: x from 10 to 40
    // and y from 20 to 60.
    EXPECT_TRUE(Rect(40, 60, -30, -40).Contains({15, 25}));
    EXPECT_TRUE(r.Overlaps(Rect(35, 55, 10, 10)));
    EXPECT_FALSE(r.Overlaps(Rect(40, 20, 10, 10)));  // edge to edge
    // MinMaxRect takes two corners where the constructor takes a corner and a size: 4 - 1 = 3 wide
    // and 6 - 2 = 4 high.
    EXPECT_EQ(Rect::MinMaxRect(1, 2, 4, 6), Rect(1, 2, 3, 4));
}

}  // namespace
}  // namespace loom
