/*
 * Lets a test build a small scene, advance it one fixed step at a time and read back what
 * happened. The fixture attaches its physics world to its engine for the length of one test. As
 * frames run, the probe's overrides turn each notification into a text entry and pass it to an
 * optional callback.
 */
#pragma once

// A running engine with a physics world, and a probe that counts what physics tells it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace rs::test {

class ContactProbe : public Behaviour {
public:
    std::vector<std::string> log;   // "enter:Name", "exit:Name", "hit:Name", "part:Name"
    std::vector<std::string> tags;
    float lastImpact = 0;
    std::function<void(ContactProbe&, const std::string&)> onEvent;

    void OnTriggerEnter(Collider& other) override { Add("enter:" + other.name()); }
    void OnTriggerExit(Collider& other) override { Add("exit:" + other.name()); }
    void OnCollisionEnter(const Collision& c) override {
        tags.push_back(c.gameObject->tag());
        lastImpact = c.impactSpeed;
        Add("hit:" + c.gameObject->name());
    }
    void OnCollisionExit(const Collision& c) override { Add("part:" + c.gameObject->name()); }
    int Count(const std::string& entry) const { return int(std::count(log.begin(), log.end(), entry)); }

private:
    // The entry is logged first, so a callback that counts sees the current event too. The call
    // comes last because a callback may destroy the object that owns this probe.
    void Add(const std::string& entry) {
        log.push_back(entry);
        if (onEvent) onEvent(*this, entry);
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() {
        Log::SetStderr(false);
        engine.AddSystem(&physics);
    }
    ~PhysicsTest() override {
        // Objects go while the physics world is still attached. It is then detached before the
        // members are destroyed in reverse order, physics first, since the engine was given a
        // pointer to it.
        engine.world().DestroyAll();
        engine.RemoveSystem(&physics);
        Log::SetStderr(true);
    }
    // Frames of exactly one fixed step each.
    void Steps(int count) {
        for (int i = 0; i < count; ++i) engine.Frame(Time::fixedDeltaTime());
    }

    // No Rigidbody is added, so the box is static. The position is its centre: a height of 1 at y
    // = -0.5 puts the top face at 0.
    static GameObject* Box(const std::string& name, const Vector3& pos, const Vector3& size, bool trigger = false) {
        auto* o = GameObject::Create(name);
        o->transform()->SetPosition(pos);
        auto* c = o->AddComponent<BoxCollider>();
        c->size = size;
        c->isTrigger = trigger;
        return o;
    }
    static Rigidbody* Ball(const std::string& name, const Vector3& pos, float radius = 0.5f) {
        auto* o = GameObject::Create(name);
        o->transform()->SetPosition(pos);
        o->AddComponent<SphereCollider>()->radius = radius;
        return o->AddComponent<Rigidbody>();
    }

    Engine engine;
    PhysicsWorld physics;
};

} // namespace rs::test
