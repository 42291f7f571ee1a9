/*
 * Gives the physics tests an engine, a few ready-made objects and a way to count callbacks.
 * Googletest constructs a new fixture for each test, so each one starts with its own Engine. Tests
 * create objects through the helpers, move time with Steps or Seconds, and then read transforms or
 * the counters of a Recorder they attached.
 */
#pragma once
// Small scenes for the physics tests: one engine, stepped one physics step per frame.

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace physics_test {

using namespace sky;

constexpr float kStep = 0.02f;

// Counts every contact and trigger hook its object receives.
struct Recorder : Component {
    // Reports of entering are also kept in order of arrival, so a test can look at their details
    // after the steps; stays and exits are just counted.
    int collisionEnter = 0, collisionStay = 0, collisionExit = 0;
    int triggerEnter = 0, triggerStay = 0, triggerExit = 0;
    std::vector<Collision> enters;
    std::vector<Collider*> triggerOthers;
    void OnCollisionEnter(const Collision& c) override {
        ++collisionEnter;
        enters.push_back(c);
    }
    void OnCollisionStay(const Collision&) override { ++collisionStay; }
    void OnCollisionExit(const Collision&) override { ++collisionExit; }
    void OnTriggerEnter(Collider* c) override {
        ++triggerEnter;
        triggerOthers.push_back(c);
    }
    void OnTriggerStay(Collider*) override { ++triggerStay; }
    void OnTriggerExit(Collider*) override { ++triggerExit; }
};

class PhysicsTest : public ::testing::Test {
protected:
    Engine engine;

    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            engine.Frame(kStep);
    }
    // Adding 0.5 before the cast rounds to the nearest step, so a quotient such as 69.9999 still
    // gives 70 steps and not 69.
    void Seconds(float s) { Steps(static_cast<int>(s / kStep + 0.5f)); }

    SceneObject* Ground(const Vector3& size = {100, 1, 100}, const Vector3& top = {0, 0, 0}) {
        auto* o = SceneObject::Create("Ground");
        // top is the middle of the walkable surface, not the centre of the box: with the default
        // size the centre sits at y = -0.5 and the surface at 0.
        o->transform().SetPosition(top - Vector3(0, size.y * 0.5f, 0));
        o->AddComponent<BoxCollider>()->SetSize(size);
        return o;
    }
    SceneObject* Box(const std::string& name, const Vector3& pos, const Vector3& size = Vector3(1.0f),
                     float mass = 1.0f) {
        auto* o = SceneObject::Create(name);
        o->transform().SetPosition(pos);
        o->AddComponent<BoxCollider>()->SetSize(size);
        // A mass of zero or less leaves the RigidBody out, which makes the box static scenery.
        if (mass > 0) o->AddComponent<RigidBody>()->SetMass(mass);
        return o;
    }
    SceneObject* Ball(const std::string& name, const Vector3& pos, float radius = 0.5f, float mass = 1.0f) {
        auto* o = SceneObject::Create(name);
        o->transform().SetPosition(pos);
        o->AddComponent<SphereCollider>()->SetRadius(radius);
        if (mass > 0) o->AddComponent<RigidBody>()->SetMass(mass);
        return o;
    }
};

} // namespace physics_test
