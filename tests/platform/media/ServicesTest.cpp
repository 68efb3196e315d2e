/*
 * Exercises the static services around the engine: quality level, URL opening, package id, data
 * path, quitting and the screen. Their state is global and outlives a test, so the fixture clears
 * the recorder and AppServices first and puts the changed settings back afterwards. The tests
 * mostly feed a setter good and bad values and read back what was kept. Side effects are observed
 * through the log, the recorder and an opener installed by the test.
 */
#include <stdexcept>

#include "platform/core/AppServices.h"
#include "platform/core/EngineTestSupport.h"
#include "platform/core/QualitySettings.h"
#include "platform/core/Recorder.h"
#include "platform/core/Screen.h"

namespace rs::test {
namespace {

class MediaServices : public EngineTest {
protected:
    MediaServices() {
        // Records left by an earlier test would otherwise be counted by the Drain checks below.
        Recorder::Clear();
        AppServices::Reset();
    }
    ~MediaServices() override {
        AppServices::Reset();
        QualitySettings::SetQualityLevel(QualitySettings::maxLevel);
        // The screen test begins by expecting a 1280 by 720 safe area, so the size and the area
        // both have to be put back.
        Screen::SetSize(1280, 720);
        Screen::SetDpi(96);
        Screen::ResetSafeArea();
        Screen::SetSleepTimeout(Screen::SystemSetting);
    }
    static int Warnings() {
        int n = 0;
        for (const LogEntry& e : Log::Drain()) n += e.level == LogLevel::Warning ? 1 : 0;
        return n;
    }
};

TEST_F(MediaServices, QualityLevelIsClampedWithAWarning) {
    // Levels outside 1 to 3 move to the nearest end with a single warning: 4 becomes 3 and -100
    // becomes 1. The ends themselves pass silently.
    const struct {
        int set;
        int expected;
        bool warns;
    } cases[] = {{1, 1, false}, {2, 2, false}, {3, 3, false}, {0, 1, true}, {4, 3, true}, {-100, 1, true}};
    for (const auto& c : cases) {
        // Clearing the capture before each call makes the count belong to that call alone.
        Log::ClearCapture();
        QualitySettings::SetQualityLevel(c.set);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), c.expected) << c.set;
        EXPECT_EQ(Warnings(), c.warns ? 1 : 0) << c.set;
    }
    EXPECT_EQ(QualitySettings::LevelName(1), "Low");
    EXPECT_EQ(QualitySettings::LevelName(2), "Medium");
    EXPECT_EQ(QualitySettings::LevelName(3), "High");
    EXPECT_EQ(QualitySettings::LevelName(0), "");
}

TEST_F(MediaServices, OpenUrlIsRecordedAndHandedToTheOpener) {
    std::vector<std::string> opened;
    AppServices::SetUrlOpener([&](const std::string& url) { opened.push_back(url); });
    // The store link reaches the opener rewritten as a web address, while the recorder keeps the
    // link as the caller gave it.
    const std::string rate = "market://details?id=" + AppServices::packageId();
    EXPECT_TRUE(AppServices::OpenURL(rate));
    // The empty URL never reaches the opener, which is why the list below has one entry although
    // two calls are recorded.
    EXPECT_FALSE(AppServices::OpenURL(""));
    EXPECT_EQ(opened, std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.lumen42.roadside"});
    const auto urls = Recorder::Drain("urls");
    ASSERT_EQ(urls.size(), 2u) << "refused calls are recorded too";
    EXPECT_EQ(urls[0]["url"], rate);
    EXPECT_TRUE(urls[1].contains("refused"));

    // A failing platform handler costs a log line, not the caller.
    AppServices::SetUrlOpener([](const std::string&) { throw std::runtime_error("no browser"); });
    EXPECT_TRUE(AppServices::OpenURL("https://example.com/privacy"));
    EXPECT_TRUE(Log::Contains("no browser"));
    // The earlier Drain emptied the channel, so only the call with the throwing opener is left to
    // count.
    EXPECT_EQ(Recorder::Drain("urls").size(), 1u);
}

TEST_F(MediaServices, PackageIdDataPathAndQuit) {
    EXPECT_EQ(AppServices::packageId(), "com.lumen42.roadside");
    AppServices::SetPackageId("com.example.other");
    AppServices::SetPackageId("");
    EXPECT_EQ(AppServices::packageId(), "com.example.other") << "an empty id is refused";
    EXPECT_EQ(AppServices::persistentDataPath(), "");
    AppServices::SetPersistentDataPath("/tmp/roadside-data");
    EXPECT_EQ(AppServices::persistentDataPath(), "/tmp/roadside-data");

    EXPECT_FALSE(engine.quitRequested());
    // Quit raises a request that the engine reports; it does not end the process, so the test can
    // go on to read it.
    AppServices::Quit();
    EXPECT_TRUE(engine.quitRequested());
}

TEST_F(MediaServices, ScreenSafeAreaPixelScaleAndSleepTimeout) {
    EXPECT_EQ(Screen::safeArea(), (Screen::Rect{0, 0, 1280, 720})) << "the whole screen unless told";
    Screen::SetSize(1080, 2340);
    Screen::SetDpi(264);
    EXPECT_EQ(Screen::safeArea(), (Screen::Rect{0, 0, 1080, 2340}));
    // The scale is dpi over 96, so 264 gives 2.75. The width then comes to 1080 / 2.75 = 392.7,
    // which the cast below cuts to 392.
    EXPECT_FLOAT_EQ(Screen::pixelScale(), 2.75f);
    EXPECT_EQ(int(Screen::safeArea().width / Screen::pixelScale()), 392);

    // The second rectangle runs from -10 to 4990 and is clipped to 0 to 1080. Each row is applied
    // over the one before, so the NaN row also shows that bad input replaces the narrow area
    // already set with the full screen and does not just leave it.
    const struct {
        Screen::Rect set;
        Screen::Rect expected;
    } areas[] = {
        {{0, 80, 1080, 2200}, {0, 80, 1080, 2200}},
        {{-10, 0, 5000, 100}, {0, 0, 1080, 100}},                        // kept inside the screen
        {{0, 0, std::nanf(""), 10}, {0, 0, 1080, 2340}},                 // nonsense: full screen
        {{0, 0, -1, 10}, {0, 0, 1080, 2340}},
    };
    for (const auto& a : areas) {
        Screen::SetSafeArea(a.set);
        EXPECT_EQ(Screen::safeArea(), a.expected) << a.set.x << "," << a.set.width;
    }
    // An unusable dpi falls back to a scale of 1, the same as 96 dpi gives.
    Screen::SetDpi(std::nanf(""));
    EXPECT_FLOAT_EQ(Screen::pixelScale(), 1.0f);

    // The two named constants are negative, so not every negative value is refused: -1 and -2
    // pass, while -7 falls back to the system setting. Zero is kept as an ordinary timeout.
    const struct {
        int set;
        int expected;
    } sleeps[] = {{Screen::NeverSleep, -1}, {Screen::SystemSetting, -2}, {30, 30}, {0, 0}, {-7, Screen::SystemSetting}};
    for (const auto& s : sleeps) {
        Screen::SetSleepTimeout(s.set);
        EXPECT_EQ(Screen::sleepTimeout(), s.expected) << s.set;
    }
}

} // namespace
} // namespace rs::test
