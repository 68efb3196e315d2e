// One level of each type in a real window at 800x600 (4:3, the tightest screen the game
// supports): the objective card keeps its text inside it, and at the station's key moment the
// end camera shows the player's car in its own colours with no big flat wall filling the view.

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <string>
#include <vector>

#include "window/WindowTestSupport.h"

using namespace rs::test::window;
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

struct Station {
    const char* type;
    int level;
    float seconds;        // from the dispatch to the key moment (the wash: its end, the car clean)
    const char* choice;   // a button to press once the car is parked, or null
};

// Share of 16x12 blocks that are one flat, mid grey: a wall or pillar face filling the view.
double FlatGreyShare(const Picture& p) {
    const int bw = p.width / 16, bh = p.height / 12;
    int flat = 0;
    for (int by = 0; by < 12; ++by) {
        for (int bx = 0; bx < 16; ++bx) {
            double sum[3] = {0, 0, 0};
            long n = 0;
            for (int y = by * bh; y < (by + 1) * bh; ++y) {
                for (int x = bx * bw; x < (bx + 1) * bw; ++x, ++n) {
                    for (int c = 0; c < 3; ++c) sum[c] += p.rgb[(std::size_t(y) * std::size_t(p.width) + std::size_t(x)) * 3 + std::size_t(c)];
                }
            }
            const double r = sum[0] / double(n), g = sum[1] / double(n), b = sum[2] / double(n);
            const double level = (r + g + b) / 3.0;
            const bool grey = std::fabs(r - g) < 14 && std::fabs(g - b) < 14 && std::fabs(r - b) < 14 && level > 85 && level < 215;
            flat += grey && p.Variance(bx * bw, by * bh, bw, bh) < 60.0;
        }
    }
    return double(flat) / 192.0;
}

// Share of pixels in the player's car's red (the hatchback's "#D8442F", lit or in shade).
double CarRedShare(const Picture& p) {
    long red = 0;
    const long n = long(p.width) * long(p.height);
    for (long i = 0; i < n; ++i) {
        const unsigned char* c = &p.rgb[std::size_t(i) * 3];
        red += c[0] > 60 && c[0] > 1.6 * c[1] && c[0] > 1.6 * c[2];
    }
    return double(red) / double(n);
}

class StationLook : public ::testing::TestWithParam<Station> {};

TEST_P(StationLook, TheKeyMomentReadsClearlyAtFourThree) {
    if (VirtualDisplay::ServerPath().empty()) GTEST_SKIP() << "no Xvfb";
    const Station s = GetParam();
    TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    WindowedGame game(dir.path, {"--window", "800x600", "--no-vsync", "--dev"}, "800x600", "");
    for (const auto& [key, value] : std::vector<std::pair<const char*, int>>{
             {"Mode", 1}, {"CurrentLevel", s.level}, {"LevelsUnlocked", 34}, {"CurrentVehicle", 0}}) {
        ASSERT_EQ(game.Send({{"cmd", "pref"}, {"op", "set"}, {"key", key}, {"type", "int"}, {"value", value}})["ok"], true);
    }
    // Through the profile, which keeps the balance it read at start-up: enough for any wash.
    ASSERT_EQ(game.Send({{"cmd", "set"}, {"target", "DatabaseManager.coins"}, {"value", 5000}})["ok"], true);
    game.Send({{"cmd", "step"}, {"frames", 2}});
    ASSERT_EQ(game.Send({{"cmd", "load"}, {"scene", "game"}})["name"], "game") << game.Stderr();
    game.Send({{"cmd", "advance"}, {"seconds", 3}});

    // The objective card: dimmed world behind, so bright text can only be the card's own.
    const fs::path data = dir.path / "data";
    ASSERT_EQ(game.Send({{"cmd", "screenshot"}, {"file", "objective.png"}})["ok"], true);
    const Picture card = Picture::Load(data / "objective.png");
    ASSERT_EQ(card.width, 800);
    // The card is 980x380 canvas units, centred; the canvas is 1280x960 units at 4:3.
    const double k = 800.0 / 1280.0;
    const int cw = int(980 * k), ch = int(380 * k), cx = (800 - cw) / 2, cy = (600 - ch) / 2;
    const long inside = card.Bright(cx, cy, cw, ch, 200);
    const long all = card.Bright(0, 0, 800, 600, 200);
    EXPECT_GT(inside, 500) << "the objective is written on the card";
    EXPECT_LE(all - inside, 20) << "text runs out of the card";

    ASSERT_EQ(game.Send({{"cmd", "click"}, {"path", "Canvas/ObjectivePanel/Card/StartButton"}})["ok"], true);
    game.Send({{"cmd", "step"}, {"frames", 5}});
    ASSERT_EQ(game.Send({{"cmd", "key"}, {"key", "P"}, {"state", "tap"}})["ok"], true);
    int waited = 0;
    while (game.Send({{"cmd", "get"}, {"target", "GameManager.gameplayPanel.activeSelf"}})["value"] == true && waited < 600) {
        game.Send({{"cmd", "step"}, {"frames", 2}});
        waited += 2;
    }
    ASSERT_LT(waited, 600) << "the car never finished parking";
    if (s.choice) {
        game.Send({{"cmd", "advance"}, {"seconds", 2}});
        ASSERT_EQ(game.Send({{"cmd", "click"}, {"path", s.choice}})["ok"], true);
        game.Send({{"cmd", "step"}, {"frames", 2}});
        ASSERT_EQ(game.Send({{"cmd", "get"}, {"target", "GameManager.cleaningOptionPanel.activeSelf"}})["value"], false)
            << game.Send({{"cmd", "drain"}, {"what", "toasts"}}).dump();
    }
    game.Send({{"cmd", "advance"}, {"seconds", s.seconds}});
    const std::string file = std::string(s.type) + ".png";
    ASSERT_EQ(game.Send({{"cmd", "screenshot"}, {"file", file}})["ok"], true);
    std::error_code ec;   // kept in the build folder for people to look at
    fs::copy_file(data / file, fs::path(ROADSIDE_LOOK_DIR) / ("look-" + file), fs::copy_options::overwrite_existing, ec);
    const Picture shot = Picture::Load(data / file);
    ASSERT_EQ(shot.width, 800);
    const double grey = FlatGreyShare(shot), red = CarRedShare(shot);
    std::cout << s.type << ": flat grey " << grey << ", car red " << red << "\n";
    EXPECT_LT(grey, 0.3) << "a wall fills the view";
    EXPECT_GT(red, 0.01) << "the car in its own colours is not in the picture";
    EXPECT_GT(shot.Variance(0, 0, 800, 600), 300.0) << "a picture, not a blank";
    EXPECT_EQ(game.Quit(), 0) << game.Stderr();
}

INSTANTIATE_TEST_SUITE_P(Levels, StationLook,
                         ::testing::Values(Station{"Park", 0, 1.0f, nullptr}, Station{"Fuel", 1, 3.0f, nullptr},
                                           Station{"Wash", 2, 12.5f, "Canvas/CleaningOptionPanel/Card/SimpleWash"},
                                           Station{"Tyre", 4, 7.0f, nullptr}, Station{"Repair", 5, 14.0f, nullptr},
                                           Station{"Makeover", 6, 2.0f, nullptr}),
                         [](const auto& info) { return std::string(info.param.type); });

} // namespace
