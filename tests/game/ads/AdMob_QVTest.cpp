#include "game/GameTestSupport.h"
#include "game/ads/AdMob_QV.h"
#include "platform/core/SceneManager.h"

namespace rs::test {
namespace {

using AdMob = GameTest;

TEST_F(AdMob, BannerCallsAreRecordedAndOneWrapperServesEveryScene) {
    engine.scenes().Register("startup", 0, [] { GameObject::Create("AdMob")->AddComponent<AdMob_QV>(); });
    ASSERT_TRUE(SceneManager::LoadScene("startup"));
    Frames(1);
    Ref<AdMob_QV> first = AdMob_QV::instance;
    ASSERT_TRUE(first);
    ASSERT_TRUE(SceneManager::LoadScene("startup"));
    Frames(2);
    EXPECT_EQ(AdMob_QV::instance, first);
    EXPECT_EQ(FindObjectsOfType<AdMob_QV>(true).size(), 1u);

    AdMob_QV::instance->RequestBanner();
    AdMob_QV::instance->DestroyBanner();
    const auto events = Recorder::Drain("ads");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], (nlohmann::json{{"event", "banner_request"}}));
    EXPECT_EQ(events[1], (nlohmann::json{{"event", "banner_destroy"}}));
}

} // namespace
} // namespace rs::test
