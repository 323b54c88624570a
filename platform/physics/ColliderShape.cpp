// ColliderShape: world-space solids and their exact bounds, closest points and ray entries.
#include "platform/physics/ColliderShape.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Transform.h"

namespace loom {

namespace {

Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// Relies on a default Vector3 being zero, so that the one component set here gives a unit vector.
Vector3 UnitAxis(int axis) {
    Vector3 v;
    v[axis] = 1.0f;
    return v;
}

// Closest point to p on the segment a–b.
Vector3 ClosestOnSegment(Vector3 a, Vector3 b, Vector3 p) {
    Vector3 ab = b - a;
    float len2 = Vector3::Dot(ab, ab);
    // A segment of zero length, such as a capsule whose halfSegment is 0, would divide by zero
    // below; its start is the answer.
    if (len2 <= 0) return a;
    float t = std::clamp(Vector3::Dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

// First entry of a ray (unit direction) into a sphere; no hit when the origin is inside.
bool RaySphere(Vector3 origin, Vector3 dir, Vector3 centre, float radius, float& t) {
    // With a unit direction the quadratic reduces to t² + 2bt + c = 0, so the nearer root is -b -
    // sqrt(b² - c). From 5 units away, aimed at the centre of a sphere of radius 2: b = -5, c =
    // 21, disc = 4 and t = 3.
    Vector3 m = origin - centre;
    float b = Vector3::Dot(m, dir);
    float c = Vector3::Dot(m, m) - radius * radius;
    if (c < 0) return false;
    // The origin is on or outside the surface here, so a ray heading away from the centre can't
    // enter.
    if (b > 0) return false;
    float disc = b * b - c;
    if (disc < 0) return false;
    t = std::max(0.0f, -b - std::sqrt(disc));
    return true;
}

// Slab test in the box's own frame: each axis gives the interval of t the ray spends between two
// faces, and the box is entered at the latest of the three entries if that comes before the
// earliest exit.
bool RayBox(const ColliderShape& s, Vector3 origin, Vector3 dir, float& t, Vector3& normal) {
    Quaternion inv = Quaternion::Inverse(s.rotation);
    Vector3 o = inv * (origin - s.position);
    Vector3 d = inv * dir;
    float tmin = -std::numeric_limits<float>::infinity();
    float tmax = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    float enterSign = 0;
    for (int i = 0; i < 3; ++i) {
        float h = s.halfExtents[i];
        // A ray parallel to this pair of faces stays between them for its whole length or never
        // gets there, and dividing by d[i] would be meaningless.
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < -h || o[i] > h) return false;
            continue;
        }
        float t1 = (-h - o[i]) / d[i];
        float t2 = (h - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        // The latest entry so far names the face that is hit. Moving towards +x the ray meets the
        // -x face, so the normal is opposite in sign to d: with h = 1, o = -5 and d = 1 the slab
        // spans t = 4 to 6 and the normal is -x.
        if (t1 > tmin) {
            tmin = t1;
            enterAxis = i;
            enterSign = d[i] > 0 ? -1.0f : 1.0f;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    if (enterAxis < 0 || tmin < 0) return false;  // starts inside, or the box lies behind
    t = tmin;
    normal = s.rotation * (UnitAxis(enterAxis) * enterSign);
    return true;
}

bool RayCapsule(const ColliderShape& s, Vector3 origin, Vector3 dir, float& t, Vector3& normal) {
    Vector3 u = s.AxisDirection();
    Vector3 a = s.position - u * s.halfSegment;
    Vector3 b = s.position + u * s.halfSegment;
    // The origin has to be tested against the whole capsule first: from inside the side but
    // outside an end sphere, that sphere would otherwise report a false entry.
    if ((origin - ClosestOnSegment(a, b, origin)).sqrMagnitude() < s.radius * s.radius) return false;

    // The capsule is the union of its side and two end spheres: the first entry into any of them is the
    // first entry into the capsule.
    float best = std::numeric_limits<float>::infinity();
    Vector3 ao = origin - a;
    // Dropping the parts along the axis turns the side into a circle test in the plane across it.
    // When almost nothing of the direction is left, the ray runs along the axis and can enter
    // through an end sphere alone.
    Vector3 dPerp = dir - u * Vector3::Dot(dir, u);
    Vector3 oPerp = ao - u * Vector3::Dot(ao, u);
    float qa = Vector3::Dot(dPerp, dPerp);
    if (qa > 1e-12f) {
        float qb = Vector3::Dot(oPerp, dPerp);
        float qc = Vector3::Dot(oPerp, oPerp) - s.radius * s.radius;
        float disc = qb * qb - qa * qc;
        if (disc >= 0) {
            float tc = (-qb - std::sqrt(disc)) / qa;
            // The quadratic describes an endless cylinder, so an entry counts only between the two
            // cap centres, 0 to 2 * halfSegment measured from a.
            float along = Vector3::Dot(ao + dir * tc, u);
            if (tc >= 0 && along >= 0 && along <= 2 * s.halfSegment) best = tc;
        }
    }
    float ts;
    if (RaySphere(origin, dir, a, s.radius, ts)) best = std::min(best, ts);
    if (RaySphere(origin, dir, b, s.radius, ts)) best = std::min(best, ts);
    if (!std::isfinite(best)) return false;
    t = best;
    Vector3 p = origin + dir * t;
    // The normal points from the nearest point of the inner segment to the hit, which suits both
    // side and caps without knowing which was struck.
    normal = (p - ClosestOnSegment(a, b, p)).normalized();
    return true;
}

}  // namespace

// Mirrored scales and negative sizes are made positive, and each size has a floor of kMinExtent,
// so the radius divisions and normals of the queries have a real solid to work on.
ColliderShape ColliderShape::FromParams(const Params& p, const Transform& t) {
    ColliderShape s;
    s.kind = p.kind;
    s.position = t.TransformPoint(p.center);
    s.rotation = t.rotation();
    Vector3 scale = Abs(t.lossyScale());
    switch (p.kind) {
        case ColliderKind::Box:
            s.halfExtents = Vector3::Max(Abs(Vector3::Scale(p.size, scale)) * 0.5f,
                                         Vector3(kMinExtent, kMinExtent, kMinExtent));
            break;
        case ColliderKind::Sphere:
            // A sphere stays a sphere under uneven scale by taking the largest factor: radius 0.5
            // at scale (2, 1, 1) becomes 1.
            s.radius = std::max(std::fabs(p.radius) * std::max({scale.x, scale.y, scale.z}), kMinExtent);
            break;
        case ColliderKind::Capsule: {
            s.axis = std::clamp(p.direction, 0, 2);
            // These are the two axes across the capsule: for axis 1 they are z and x. The larger
            // of their scales sets the radius.
            float radial = std::max(scale[(s.axis + 1) % 3], scale[(s.axis + 2) % 3]);
            s.radius = std::max(std::fabs(p.radius) * radial, kMinExtent);
            // Height includes the caps, so the radius comes off each half: height 2 and radius 0.5
            // at scale 1 leave 0.5. A capsule shorter than its own caps clamps to 0 and acts as a
            // sphere.
            s.halfSegment = std::max(0.0f, std::fabs(p.height) * scale[s.axis] * 0.5f - s.radius);
            break;
        }
    }
    return s;
}

Vector3 ColliderShape::AxisDirection() const { return rotation * UnitAxis(axis); }

Bounds ColliderShape::bounds() const {
    Vector3 extents;
    switch (kind) {
        case ColliderKind::Box:
            for (int i = 0; i < 3; ++i) {
                // Each rotated half edge adds its absolute reach on the world axes. A cube with
                // half edges of 1 turned 45° about y reaches about 1.414 in x and z, and 1 in y.
                Vector3 column = rotation * UnitAxis(i);
                extents += Abs(column) * halfExtents[i];
            }
            break;
        case ColliderKind::Sphere:
            extents = Vector3(radius, radius, radius);
            break;
        case ColliderKind::Capsule:
            extents = Abs(AxisDirection() * halfSegment) + Vector3(radius, radius, radius);
            break;
    }
    return Bounds(position, extents * 2.0f);
}

Vector3 ColliderShape::ClosestPoint(Vector3 p) const {
    switch (kind) {
        case ColliderKind::Box: {
            Vector3 local = Quaternion::Inverse(rotation) * (p - position);
            Vector3 clamped = Vector3::Max(-halfExtents, Vector3::Min(halfExtents, local));
            // An inside point is returned as it came, not through the rotation and back, so its
            // distance to the solid is exactly zero.
            return clamped == local ? p : position + rotation * clamped;
        }
        case ColliderKind::Sphere: {
            Vector3 v = p - position;
            float len = v.magnitude();
            // The early return also covers p at the centre, where len is 0 and the division would
            // fail.
            return len <= radius ? p : position + v * (radius / len);
        }
        case ColliderKind::Capsule: {
            Vector3 u = AxisDirection();
            Vector3 q = ClosestOnSegment(position - u * halfSegment, position + u * halfSegment, p);
            Vector3 v = p - q;
            float len = v.magnitude();
            return len <= radius ? p : q + v * (radius / len);
        }
    }
    return p;
}

// `distance` is written on a hit alone, but `normal` may already have changed when the entry lies
// beyond maxDistance, so callers must ignore it on false. An entry at exactly maxDistance counts
// as a hit.
bool ColliderShape::Raycast(Vector3 origin, Vector3 direction, float maxDistance, float& distance,
                            Vector3& normal) const {
    float t = 0;
    bool hit = false;
    switch (kind) {
        case ColliderKind::Box: hit = RayBox(*this, origin, direction, t, normal); break;
        case ColliderKind::Sphere:
            hit = RaySphere(origin, direction, position, radius, t);
            if (hit) normal = (origin + direction * t - position).normalized();
            break;
        case ColliderKind::Capsule: hit = RayCapsule(*this, origin, direction, t, normal); break;
    }
    if (!hit || t > maxDistance) return false;
    distance = t;
    return true;
}

}  // namespace loom
