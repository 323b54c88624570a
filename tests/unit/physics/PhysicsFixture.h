// A small physics scene for the tests: a scene, its engine and its physics world, with helpers that make
// static colliders, bodies and triggers in a line, and fixed 1/60 s frames.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace loom::test {

// Each axis within the tolerance.
inline void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class PhysicsFixture : public ::testing::Test {
protected:
    PhysicsFixture() {
        Time::Reset();
        LayerMask::ResetToDefaults();
        Physics::setGravity({0, -9.81f, 0});
    }

    GameObject* Make(const std::string& name, Vector3 position, Transform* parent = nullptr) {
        GameObject* go = scene.CreateGameObject(name, parent);
        go->transform()->setPosition(position);
        return go;
    }
    BoxCollider* Box(const std::string& name, Vector3 position, Vector3 size = Vector3::one(), bool trigger = false) {
        auto* c = Make(name, position)->AddComponent<BoxCollider>();
        c->size = size;
        c->isTrigger = trigger;
        return c;
    }
    SphereCollider* Sphere(const std::string& name, Vector3 position, float radius = 0.5f, bool trigger = false) {
        auto* c = Make(name, position)->AddComponent<SphereCollider>();
        c->radius = radius;
        c->isTrigger = trigger;
        return c;
    }
    CapsuleCollider* Capsule(const std::string& name, Vector3 position, float radius = 0.5f, float height = 2.0f,
                             int direction = 1, bool trigger = false) {
        auto* c = Make(name, position)->AddComponent<CapsuleCollider>();
        c->radius = radius;
        c->height = height;
        c->direction = direction;
        c->isTrigger = trigger;
        return c;
    }
    // A dynamic body with a box of `size` (added in that order, as a template would hold them).
    Rigidbody* DynamicBox(const std::string& name, Vector3 position, Vector3 size = Vector3::one(), float mass = 1) {
        GameObject* go = Make(name, position);
        go->AddComponent<BoxCollider>()->size = size;
        auto* rb = go->AddComponent<Rigidbody>();
        rb->mass = mass;
        return rb;
    }

    void RunSeconds(float seconds) { engine.RunFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    Scene scene;
    Engine engine{scene};
    PhysicsWorld world{engine};
};

}  // namespace loom::test
