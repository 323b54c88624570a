// SoftRest: a cloth or rope that has lain still for half a second (no node further than a few
// millimetres from where it was at the start: a node on a box shivers against it) rests. Bullet then leaves it out of
// its solver and integration (Bullet's DISABLE_SIMULATION), so a pile of thrown pieces on the track
// costs nothing while the picture stays the same, until something may move it again: its anchors move,
// the air on it changes, or a moving body or collider comes within its bounds.
//
// The air is what each step's acceleration is drawn from (a steady part and how far the gusts and
// flutter reach from it), not the step's own draw: a piece that lay still through half a second of gusts
// lies still through more of the same, and comparing the draws, which differ every step, kept every
// thrown piece in the solver until its level ended. The air and the floors count as the same within a
// slack: the wind turns with the character, and the floors of a piece move with its body's shiver.
#pragma once

#include <BulletSoftBody/btSoftBody.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace loom {

struct SoftRest {
    static constexpr int kStillSteps = 25;       // half a second of 0.02 s steps
    static constexpr float kStillSlack = 5e-3f;  // units a node may be off its place in that time
    static constexpr float kStillSpeed = 0.05f;  // units per second below which a rigid body counts as still
    static constexpr float kAnchorSlack = 1e-3f; // units an anchor may be off its place (a resting body shivers)
    static constexpr float kAirSlack = 0.01f;    // units per second² the air may be off what it rested under

    int still = 0;
    bool resting = false;
    // What it came to rest under: the steady acceleration on its nodes and how far a step's draw may be
    // from it, and where its floors are (the sum of its plane colliders' points and normals).
    btVector3 accel{0, 0, 0};
    btScalar reach = 0;
    btVector3 floors{0, 0, 0};
    std::vector<btVector3> places;  // the nodes where the still time began

    bool Same(const btVector3& a, btScalar r, const btVector3& f) const {
        return (a - accel).length2() <= kAirSlack * kAirSlack && std::fabs(r - reach) <= kAirSlack &&
               (f - floors).length2() <= kAnchorSlack * kAnchorSlack;
    }

    // Made with the soft body, so the steps never allocate.
    void Reserve(const btSoftBody& sb) { places.resize(static_cast<std::size_t>(sb.m_nodes.size())); }

    // After a step of an awake body under acceleration a (each step's draw up to r from it) and floors f:
    // counts the still steps, and rests the body after enough of them.
    void AfterStep(btSoftBody& sb, const btVector3& a, btScalar r, const btVector3& f) {
        const std::size_t n = std::min(places.size(), static_cast<std::size_t>(sb.m_nodes.size()));
        bool stayed = still > 0 && Same(a, r, f);
        for (std::size_t i = 0; i < n && stayed; ++i)
            stayed = (sb.m_nodes[static_cast<int>(i)].m_x - places[i]).length2() <= kStillSlack * kStillSlack;
        if (!stayed) {
            // A new start: the window counts from here.
            for (std::size_t i = 0; i < n; ++i) places[i] = sb.m_nodes[static_cast<int>(i)].m_x;
            still = 1;
            accel = a;
            reach = r;
            floors = f;
            return;
        }
        if (++still < kStillSteps) return;
        resting = true;
        for (int i = 0; i < sb.m_nodes.size(); ++i) sb.m_nodes[i].m_v.setZero();
        sb.forceActivationState(DISABLE_SIMULATION);
    }

    void Wake(btSoftBody& sb) {
        if (!resting) return;
        resting = false;
        still = 0;
        sb.forceActivationState(DISABLE_DEACTIVATION);
    }

    // Whether the box [mn, mx] reaches the body's bounds.
    static bool Touches(const btSoftBody& sb, const btVector3& mn, const btVector3& mx) {
        const btVector3& lo = sb.m_bounds[0];
        const btVector3& hi = sb.m_bounds[1];
        return mn.x() <= hi.x() && mx.x() >= lo.x() && mn.y() <= hi.y() && mx.y() >= lo.y() && mn.z() <= hi.z() &&
               mx.z() >= lo.z();
    }
};

}  // namespace loom
