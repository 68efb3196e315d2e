/*
 * Drives simulated adverts through their public classes and checks the scene objects that appear
 * under AdOverlay, as a player would see and touch them. The tests follow one path: load an
 * advert, run enough frames for the simulated answer to arrive, then look up the overlay by object
 * path and read its texts, rects or clicks. Full-screen formats also need Show and one more frame,
 * while banners appear once loaded. Screen size and safe area are global state, so the fixture
 * puts them back after each test.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/GameObjectImpl.h"
#include "platform/core/Screen.h"
#include "platform/sdk/AdSimTestSupport.h"
#include "platform/sdk/ads/AdOverlay.h"
#include "platform/sdk/ads/BannerView.h"
#include "platform/sdk/ads/InterstitialAd.h"
#include "platform/sdk/ads/RewardedAd.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ClickAsPlayer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"

namespace rs::test {
namespace {

class AdOverlayTest : public AdSimTest {
protected:
    // Runs before the base destructor, and also when an assertion ends a test early, so a changed
    // screen size or notch can't leak into the next test.
    ~AdOverlayTest() override {
        Screen::SetSize(1280, 720);
        Screen::ResetSafeArea();
    }
    // The result tests false when nothing visible has that path, so a lookup that may fail needs
    // an ASSERT before it is dereferenced.
    static GameObject* At(const std::string& path) { return GameObject::Find(path); }
};

TEST_F(AdOverlayTest, InterstitialCoversTheGameAndClosesByItsButton) {
    // A game button under the advert.
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<UIRect>()->Stretch();
    canvas->AddComponent<Canvas>();
    GameObject* play = GameObject::Create("Play", canvas->transform());
    play->AddComponent<UIRect>()->sizeDelta = {400, 400};
    play->AddComponent<Image>();
    play->AddComponent<Button>();

    InterstitialAd ad("unit");
    ad.LoadAd(AdRequest());
    // The fixture sets a load latency of 0.5 s, which is 30 frames at 60 per second; the extra
    // frame makes sure the answer has been delivered before Show.
    Frames(31);
    ad.Show();
    Frames(1);
    ASSERT_TRUE(At("AdOverlay/FullScreen"));
    // ClickAsPlayer gives an empty string when the click gets through, so a non-empty one here
    // means the button underneath could not be reached.
    EXPECT_NE(ClickAsPlayer(*play), "") << "the advert takes the touch";
    EXPECT_EQ(At("AdOverlay/FullScreen/TopBar/NetworkTag/Text")->GetComponent<Text>()->text(), "AdMob  Ad");
    EXPECT_TRUE(At("AdOverlay/FullScreen/Card/Picture")->GetComponent<Image>()->sprite);
    EXPECT_FALSE(At("AdOverlay/FullScreen/Card/Headline")->GetComponent<Text>()->text().empty());
    EXPECT_EQ(ClickAsPlayer(*At("AdOverlay/FullScreen/TopBar/CloseButton")), "");
    // The hub stops covering the screen as soon as the click is handled; the overlay object needs
    // the next frame to disappear.
    EXPECT_FALSE(hub().coversScreen());
    Frames(1);
    EXPECT_FALSE(At("AdOverlay/FullScreen"));   // hidden objects are not found by name
    EXPECT_EQ(ClickAsPlayer(*play), "");
}

TEST_F(AdOverlayTest, VideoCountsDownAndOffersSkipOnlyOnceAllowed) {
    RewardedAd ad("unit");
    ad.LoadAd(AdRequest());
    Frames(31);
    ad.Show();
    Frames(1);
    EXPECT_EQ(At("AdOverlay/FullScreen/TopBar/Countdown")->GetComponent<Text>()->text(), "Reward in 15 s");
    EXPECT_FALSE(At("AdOverlay/FullScreen/TopBar/CloseButton"));
    GameObject* skip = At("AdOverlay/FullScreen/TopBar/SkipButton");
    ASSERT_TRUE(skip);
    EXPECT_EQ(skip->GetComponentInChildren<Text>()->text(), "Skip in 5");
    EXPECT_NE(ClickAsPlayer(*skip), "");
    // Five seconds at 60 frames each, which uses up the "Skip in 5" wait; the same button then
    // accepts the click it refused before.
    Frames(5 * 60);
    EXPECT_EQ(skip->GetComponentInChildren<Text>()->text(), "Skip >>");
    EXPECT_EQ(ClickAsPlayer(*skip), "");
    EXPECT_FALSE(hub().coversScreen());
}

TEST_F(AdOverlayTest, BannersSitWhereAskedInsideTheSafeArea) {
    struct Case {
        AdPosition position;
        AdSize size;
        float x, y, w, h;   // expected screen rect, pixels, origin bottom-left
    };
    // 1280x720 with a 40 px notch on the left and a 20 px bar at the bottom.
    Screen::SetSafeArea({40, 20, 1240, 700});
    // Centred banners are centred in the safe area, not the screen: 40 + (1240 - 320) / 2 = 500.
    // The safe area's top edge is 20 + 700 = 720, so the top banner starts at y = 670.
    const Case cases[] = {
        {AdPosition::Bottom, AdSize::Banner, 40 + (1240 - 320) / 2.0f, 20, 320, 50},
        {AdPosition::Top, AdSize::Banner, 40 + (1240 - 320) / 2.0f, 720 - 50, 320, 50},
        {AdPosition::BottomLeft, AdSize::Leaderboard, 40, 20, 728, 90},
        {AdPosition::Bottom, AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(1240), 40, 20, 1240, 90},
    };
    for (const Case& c : cases) {
        BannerView banner("unit", c.size, c.position);
        banner.LoadAd(AdRequest());
        Frames(31);
        // The rects are read straight after this, so layout is forced to be current first.
        Canvas::LayoutAll();
        GameObject* strip = At("AdOverlay/Banners/Banner0");
        ASSERT_TRUE(strip);
        const ScreenRect& r = strip->GetComponent<UIRect>()->screenRect();
        EXPECT_NEAR(r.x, c.x, 1) << int(c.position);
        EXPECT_NEAR(r.y, c.y, 1) << int(c.position);
        EXPECT_NEAR(r.width, c.w, 1) << int(c.position);
        EXPECT_NEAR(r.height, c.h, 1) << int(c.position);
        // Hidden and then destroyed within the pass, because the next case expects its own banner
        // under the same name, Banner0.
        banner.Hide();
        Frames(1);
        EXPECT_FALSE(At("AdOverlay/Banners/Banner0"));
        banner.Destroy();
    }
}

TEST_F(AdOverlayTest, BannerScalesWithTheScreenLikeTheLayout) {
    Screen::SetSize(800, 600);
    BannerView banner("unit", AdSize::Banner, AdPosition::Bottom);
    banner.LoadAd(AdRequest());
    Frames(31);
    Canvas::LayoutAll();
    const ScreenRect& r = At("AdOverlay/Banners/Banner0")->GetComponent<UIRect>()->screenRect();
    // The scale follows the height, 600 / 720, so a 320x50 banner becomes about 266.7x41.7 pixels;
    // the width ratio 800 / 1280 would give 200.
    EXPECT_NEAR(r.width, 320 * 600 / 720.0f, 1);
    EXPECT_NEAR(r.height, 50 * 600 / 720.0f, 1);
    EXPECT_NEAR(r.x + r.width / 2, 400, 1);
    EXPECT_NEAR(r.y, 0, 1);
}

} // namespace
} // namespace rs::test
