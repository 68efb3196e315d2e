/*
 * Checks the arithmetic between parent and child and the shape of the hierarchy: poses, sibling
 * order, reparenting, lookup by path and detaching on destroy. The tests build small trees of game
 * objects and read a transform from both sides of the parent link, against numbers worked out by
 * hand. The pose tests share one turned and doubled parent, under which a swapped axis or a
 * forgotten scale changes the answer.
 */
#include "EngineTestSupport.h"
#include "platform/core/Transform.h"

namespace rs::test {
namespace {

::testing::AssertionResult Near(const Vector3& got, const Vector3& want, float eps = 1e-4f) {
    // The first argument picks the overload, so callers may write the expected vector as bare
    // braces. A failure prints both values, which a plain EXPECT_TRUE on ApproxEqual would not.
    if (ApproxEqual(got, want, eps)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << got << ", want " << want;
}
::testing::AssertionResult Near(const Quaternion& got, const Quaternion& want, float degrees = 0.01f) {
    // Rotations are compared by the angle between them in degrees, not component by component.
    if (Quaternion::Angle(got, want) <= degrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << got << ", want " << want;
}

class Transforms : public EngineTest {
protected:
    // A parent turned 90 degrees about Y (its +Z faces world +X... its local +X faces world -Z),
    // scaled by 2 and placed at (10, 0, 0).
    Transform* TurnedParent() {
        // It has no parent, so its world and local pose are the same. Altogether it sends a local
        // (x, y, z) to the world point (10 + 2z, 2y, -2x).
        Transform* p = GameObject::Create("parent")->transform();
        p->SetPosition({10, 0, 0});
        p->SetRotation(Quaternion::Euler(0, 90, 0));
        p->SetLocalScale({2, 2, 2});
        return p;
    }
};

TEST_F(Transforms, ChildrenKeepTheirOrderAndSiblingIndex) {
    Transform* root = GameObject::Create("root")->transform();
    Transform* a = GameObject::Create("a", root)->transform();
    Transform* b = GameObject::Create("b", root)->transform();
    Transform* c = GameObject::Create("c", root)->transform();
    EXPECT_EQ(root->childCount(), 3u);
    EXPECT_EQ(root->GetChild(0), a);
    EXPECT_EQ(root->GetChild(2), c);
    EXPECT_EQ(root->GetChild(3), nullptr);
    EXPECT_TRUE(Log::Contains("Transform child 3 out of range on 'root'"));
    EXPECT_EQ(c->GetSiblingIndex(), 2u);

    struct Case {
        const char* name;
        std::function<void()> act;
        std::vector<Transform*> order;
    };
    // The cases build on each other, each starting from the order the one before it left. A move
    // takes the child out and then inserts it: from a, b, c, moving a to 1 gives b, a, c. An index
    // past the end means last, and a child that returns to its parent is appended.
    const Case cases[] = {
        {"c first", [&] { c->SetAsFirstSibling(); }, {c, a, b}},
        {"c last", [&] { c->SetAsLastSibling(); }, {a, b, c}},
        {"a to 1", [&] { a->SetSiblingIndex(1); }, {b, a, c}},
        {"a past the end", [&] { a->SetSiblingIndex(99); }, {b, c, a}},
        {"b moved away and back", [&] { b->SetParent(nullptr); b->SetParent(root); }, {c, a, b}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        k.act();
        EXPECT_EQ(root->children(), k.order);
        for (std::size_t i = 0; i < k.order.size(); ++i) EXPECT_EQ(k.order[i]->GetSiblingIndex(), i);
    }
    EXPECT_EQ(root->GetSiblingIndex(), 0u);
}

TEST_F(Transforms, WorldAndLocalPoseUnderATurnedScaledParent) {
    Transform* parent = TurnedParent();
    Transform* child = GameObject::Create("child", parent)->transform();
    child->SetLocalPosition({0, 0, 1});
    child->SetLocalRotation(Quaternion::Euler(0, 90, 0));
    child->SetLocalScale({1, 3, 1});

    // Local +Z of the parent points along world +X; doubled by its scale.
    EXPECT_TRUE(Near(child->position(), {12, 0, 0}));
    // Turns about the same axis add up, 90 + 90, and scales multiply, so the local (1, 3, 1)
    // becomes (2, 6, 2).
    EXPECT_TRUE(Near(child->rotation(), Quaternion::Euler(0, 180, 0)));
    EXPECT_TRUE(Near(child->lossyScale(), {2, 6, 2}));
    EXPECT_TRUE(Near(child->forward(), {0, 0, -1}));

    // Solved for the parent's mapping: 10 + 2z = 10, 2y = 4 and -2x = -6 give the local (3, 2, 0).
    child->SetPosition({10, 4, -6});
    EXPECT_TRUE(Near(child->localPosition(), {3, 2, 0}));
    child->SetRotation(Quaternion::identity());
    EXPECT_TRUE(Near(child->localRotation(), Quaternion::Euler(0, -90, 0)));

    // Points and vectors go out and back unchanged; directions ignore scale.
    const Vector3 points[] = {{0, 0, 0}, {1, 2, 3}, {-4, 0.5f, 7}, {100, -100, 3}};
    // The child now stands at (10, 4, -6), unturned, with world scale (2, 6, 2), so the point (1,
    // 2, 3) goes to (12, 16, 0). Coordinates of several hundred carry more rounding, hence the
    // wider tolerance.
    for (const Vector3& p : points) {
        EXPECT_TRUE(Near(child->InverseTransformPoint(child->TransformPoint(p)), p, 1e-3f)) << p;
        EXPECT_TRUE(Near(child->TransformPoint(child->InverseTransformPoint(p)), p, 1e-3f)) << p;
        EXPECT_TRUE(Near(child->InverseTransformVector(child->TransformVector(p)), p, 1e-3f)) << p;
        EXPECT_TRUE(Near(child->InverseTransformDirection(child->TransformDirection(p)), p, 1e-3f)) << p;
        EXPECT_TRUE(Near(child->TransformPoint(p), child->localToWorldMatrix().MultiplyPoint(p), 1e-3f)) << p;
    }
    EXPECT_TRUE(Near(child->TransformDirection({0, 0, 1}), child->forward()));
}

TEST_F(Transforms, SetParentKeepsTheWorldPoseUnlessToldOtherwise) {
    Transform* parent = TurnedParent();
    Transform* free = GameObject::Create("free")->transform();
    free->SetPosition({3, 4, 5});
    free->SetRotation(Quaternion::Euler(10, 20, 30));
    free->SetLocalScale({4, 4, 4});

    // The local values are recomputed to hold the world pose: the position becomes (-2.5, 2, -3.5)
    // and the scale 4 / 2 = 2.
    free->SetParent(parent);
    EXPECT_EQ(free->parent(), parent);
    EXPECT_TRUE(Near(free->position(), {3, 4, 5}));
    EXPECT_TRUE(Near(free->rotation(), Quaternion::Euler(10, 20, 30)));
    EXPECT_TRUE(Near(free->lossyScale(), {4, 4, 4}));
    EXPECT_TRUE(Near(free->localScale(), {2, 2, 2}));

    free->SetParent(nullptr);
    EXPECT_EQ(free->parent(), nullptr);
    EXPECT_TRUE(Near(free->position(), {3, 4, 5}));
    EXPECT_TRUE(Near(free->localScale(), {4, 4, 4}));

    // Keeping the local pose instead moves it with its new parent.
    free->SetParent(parent, false);
    // As a root its local position was (3, 4, 5); under the parent the same numbers mean (20, 8,
    // -6) in the world.
    EXPECT_TRUE(Near(free->localPosition(), {3, 4, 5}));
    EXPECT_TRUE(Near(free->position(), parent->TransformPoint({3, 4, 5})));
}

TEST_F(Transforms, RefusesToParentUnderItselfOrItsDescendants) {
    Transform* a = GameObject::Create("a")->transform();
    Transform* b = GameObject::Create("b", a)->transform();
    Transform* c = GameObject::Create("c", b)->transform();
    // The first target is a itself, which is refused with the same message. Each refusal has to
    // leave the tree as it was, since a cycle would make a walk towards the root endless.
    for (Transform* target : {a, b, c}) {
        SCOPED_TRACE(target->name());
        Log::ClearCapture();
        a->SetParent(target);
        EXPECT_TRUE(Log::Contains("Cannot parent 'a' under its own descendant"));
        EXPECT_EQ(a->parent(), nullptr);
    }
    EXPECT_EQ(b->parent(), a);
    EXPECT_EQ(c->parent(), b);
    EXPECT_EQ(a->root(), a);
    EXPECT_EQ(c->root(), a);
    EXPECT_TRUE(c->IsChildOf(*a));
    EXPECT_FALSE(a->IsChildOf(*c));
}

TEST_F(Transforms, FindsDescendantsAndObjectsByPath) {
    Transform* canvas = GameObject::Create("Canvas")->transform();
    Transform* hud = GameObject::Create("HUD", canvas)->transform();
    GameObject::Create("Label", canvas);
    GameObject::Create("Panel", hud);
    Transform* second = GameObject::Create("Panel", hud)->transform();
    Transform* timer = GameObject::Create("Timer", second)->transform();

    struct Case {
        const char* path;
        Transform* expected;
    };
    // Each slash goes down exactly one level. The first Panel has no Timer, so the search has to
    // go on to its namesake, and an empty segment matches nothing.
    const Case cases[] = {
        {"HUD", hud},
        {"HUD/Panel/Timer", timer},   // found under the second "Panel"
        {"HUD/Timer", nullptr},       // not a direct child
        {"Timer", nullptr},
        {"HUD/", nullptr},
        {"", nullptr},
        {"Nope/Panel", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(canvas->Find(c.path), c.expected);
    }

    EXPECT_EQ(GameObject::Find("Canvas/HUD/Panel/Timer"), timer->gameObject());
    EXPECT_EQ(GameObject::Find("Timer"), timer->gameObject());
    EXPECT_EQ(GameObject::Find("HUD/Panel"), nullptr) << "a path starts at a root";
    EXPECT_EQ(timer->gameObject()->Path(), "Canvas/HUD/Panel/Timer");
    // Timer is never switched off itself; it drops out of the object search through its hidden
    // ancestor.
    hud->gameObject()->SetActive(false);
    EXPECT_EQ(GameObject::Find("Canvas/HUD/Panel/Timer"), nullptr) << "only active objects are found";
    EXPECT_EQ(GameObject::Find("Timer"), nullptr);
    EXPECT_EQ(canvas->Find("HUD/Panel/Timer"), timer) << "a transform finds hidden children too";
}

TEST_F(Transforms, DestroyingAChildDetachesIt) {
    Transform* root = GameObject::Create("root")->transform();
    GameObject* a = GameObject::Create("a", root);
    GameObject::Create("b", root);
    Destroy(a);
    EXPECT_EQ(root->childCount(), 2u) << "still there until the end of the frame";
    // Destroy only marks the object. The child list shrinks as the frame finishes, and b moves up
    // from index 1 to 0.
    Frames(1);
    ASSERT_EQ(root->childCount(), 1u);
    EXPECT_EQ(root->GetChild(0)->name(), "b");
}

} // namespace
} // namespace rs::test
