// The adverts in a real window: the banner strip at the bottom of the driving screen, an
// interstitial and a rewarded video full-screen over the level, each drawn with its picture.

#include <gtest/gtest.h>

#include <string>

#include "window/WindowTestSupport.h"

using namespace rs::test::window;
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Share of a region's pixels that are dark (the advert's backdrop).
double DarkShare(const Picture& p, int x0, int y0, int w, int h) {
    // The region is cut off at the picture's right and bottom edges, and n counts just the pixels
    // visited, so a clipped region still gives a true share. x0 and y0 must not be negative: they
    // go straight into the index.
    long dark = 0, n = 0;
    for (int y = y0; y < y0 + h && y < p.height; ++y) {
        for (int x = x0; x < x0 + w && x < p.width; ++x, ++n) {
            const unsigned char* c = &p.rgb[(std::size_t(y) * std::size_t(p.width) + std::size_t(x)) * 3];
            // Blue may reach 49 where red and green stop at 39, so a slightly bluish black still
            // counts.
            dark += c[0] < 40 && c[1] < 40 && c[2] < 50;
        }
    }
    // A region that starts beyond the right or bottom edge visits no pixel and yields 0 instead of
    // dividing by zero.
    return n ? double(dark) / double(n) : 0.0;
}

// Pixels of the countdown's yellow.
long Yellow(const Picture& p, int x0, int y0, int w, int h) {
    long n = 0;
    for (int y = y0; y < y0 + h && y < p.height; ++y) {
        for (int x = x0; x < x0 + w && x < p.width; ++x) {
            const unsigned char* c = &p.rgb[(std::size_t(y) * std::size_t(p.width) + std::size_t(x)) * 3];
            // The blue limit keeps white text out: 255, 255, 255 passes the red and green tests
            // but fails this one.
            n += c[0] > 200 && c[1] > 160 && c[2] < 120;
        }
    }
    return n;
}

// Uses EXPECT because gtest's ASSERT macros return without a value and so fit only void functions;
// after a refused screenshot the load is still tried. `data` must be the folder the game writes
// its pictures to.
Picture Shot(WindowedGame& game, const fs::path& data, const std::string& name) {
    const json reply = game.Send({{"cmd", "screenshot"}, {"file", name}});
    EXPECT_EQ(reply["ok"], true) << reply.dump();
    return Picture::Load(data / name);
}

TEST(AdLook, BannerInterstitialAndVideoAreDrawnWithTheirPictures) {
    TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    WindowedGame game(dir.path, {"--no-vsync", "--ads", "on"}, "1280x720", "");
    ASSERT_EQ(game.Send({{"cmd", "net"}, {"reachable", true}})["ok"], true);
    for (const auto& [key, value] : std::vector<std::pair<const char*, int>>{{"Mode", 1}, {"CurrentLevel", 0}, {"CurrentVehicle", 0}}) {
        ASSERT_EQ(game.Send({{"cmd", "pref"}, {"op", "set"}, {"key", key}, {"type", "int"}, {"value", value}})["ok"], true);
    }
    game.Send({{"cmd", "step"}, {"frames", 2}});
    ASSERT_EQ(game.Send({{"cmd", "load"}, {"scene", "game"}})["name"], "game") << game.Stderr();
    // The banner loads within its latency (at most 2 s).
    game.Send({{"cmd", "advance"}, {"seconds", 3}});
    const fs::path data = dir.path / "data";

    const json state = game.Send({{"cmd", "ads"}});
    ASSERT_EQ(state["banners"].size(), 1u) << state.dump();
    const Picture banner = Shot(game, data, "banner.png");
    ASSERT_EQ(banner.width, 1280);
    // 320x50 at the bottom centre: a light strip with a picture at its left end.
    EXPECT_GT(banner.Bright(480, 720 - 50, 320, 50, 200), 320 * 50 / 4) << "the strip";
    // The strip starts at x = (1280 - 320) / 2 = 480; this region lies 3 px inside its left, top
    // and bottom edges, so the variance comes from the picture and not from the strip's border
    // against the game.
    EXPECT_GT(banner.Variance(483, 720 - 47, 70, 44), 150.0) << "the banner's picture";

    ASSERT_EQ(game.Send({{"cmd", "ads"}, {"action", "show"}, {"network", "admob"}, {"format", "interstitial"}})["ok"], true);
    game.Send({{"cmd", "step"}, {"frames", 2}});
    const Picture inter = Shot(game, data, "interstitial.png");
    // These left 200 columns stay clear of the region checked for the picture, which starts at x =
    // 320.
    EXPECT_GT(DarkShare(inter, 0, 0, 200, 720), 0.9) << "the backdrop covers the game";
    EXPECT_GT(inter.Variance(320, 80, 640, 330), 300.0) << "the creative's picture";
    EXPECT_GT(inter.Bright(1280 - 84, 20, 64, 64, 220), 1500) << "the close button";
    EXPECT_GT(inter.Bright(20, 20, 300, 44, 200), 100) << "the network's name";
    ASSERT_EQ(game.Send({{"cmd", "click"}, {"path", "AdOverlay/FullScreen/TopBar/CloseButton"}})["ok"], true);
    game.Send({{"cmd", "step"}, {"frames", 2}});
    const Picture after = Shot(game, data, "after.png");
    // The same columns as before the click: a backdrop still up would score above 0.9 here.
    EXPECT_LT(DarkShare(after, 0, 0, 200, 720), 0.5) << "closed: the game shows again";

    ASSERT_EQ(game.Send({{"cmd", "ads"}, {"action", "show"}, {"network", "engine"}, {"format", "rewarded"}})["ok"], true);
    game.Send({{"cmd", "advance"}, {"seconds", 1}});
    const Picture video = Shot(game, data, "video.png");
    EXPECT_GT(DarkShare(video, 0, 0, 200, 720), 0.9);
    EXPECT_GT(video.Variance(320, 80, 640, 330), 300.0) << "the video's picture";
    // The region is centred on the screen: 440 + 400 / 2 = 640, half of 1280.
    EXPECT_GT(Yellow(video, 440, 20, 400, 44), 100) << "the countdown";
    EXPECT_GT(video.Bright(1280 - 210, 20, 190, 56, 200), 100) << "the skip button's label";
    EXPECT_EQ(game.Quit(), 0);
}

} // namespace
