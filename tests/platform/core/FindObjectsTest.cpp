#include "EngineTestSupport.h"

namespace rs::test {
namespace {

class FindObjects : public EngineTest {};

std::vector<Probe*> Found(bool includeInactive = false) { return FindObjectsOfType<Probe>(includeInactive); }

TEST_F(FindObjects, TheAnswerFollowsEveryChangeToTheObjects) {
    // Asked again and again between changes, as the renderer and the input do each frame: each
    // kind of change must show in the very next answer.
    Probe* a = MakeProbe("a");
    EXPECT_EQ(Found(), std::vector<Probe*>{a});
    Probe* b = MakeProbe("b");
    EXPECT_EQ(Found(), (std::vector<Probe*>{a, b}));

    Probe* second = a->gameObject()->AddComponent<Probe>();
    EXPECT_EQ(Found(), (std::vector<Probe*>{a, second, b}));

    a->gameObject()->SetActive(false);
    EXPECT_EQ(Found(), std::vector<Probe*>{b});
    EXPECT_EQ(Found(true), (std::vector<Probe*>{a, second, b}));
    a->gameObject()->SetActive(true);
    EXPECT_EQ(Found(), (std::vector<Probe*>{a, second, b}));

    // Asked for, a destroy hides the object at once; the frame's end frees it.
    Destroy(b->gameObject());
    EXPECT_EQ(Found(), (std::vector<Probe*>{a, second}));
    engine.Frame(0.02f);
    EXPECT_EQ(Found(true), (std::vector<Probe*>{a, second}));

    // A component destroyed on its own is gone once freed, even when a hook searched meanwhile.
    second->onHook = [](Probe&, const std::string& hook) {
        if (hook == "OnDestroy") (void)FindObjectsOfType<Probe>();
    };
    Destroy(second);
    engine.Frame(0.02f);
    EXPECT_EQ(Found(), std::vector<Probe*>{a});
}

TEST_F(FindObjects, ChildrenShownAndHiddenWithTheirParent) {
    Probe* parent = MakeProbe("parent");
    Probe* child = MakeProbe("child", parent->transform());
    ASSERT_EQ(Found(), (std::vector<Probe*>{parent, child}));
    parent->gameObject()->SetActive(false);
    EXPECT_TRUE(Found().empty());
    child->transform()->SetParent(nullptr);
    EXPECT_EQ(Found(), std::vector<Probe*>{child});
}

} // namespace
} // namespace rs::test
