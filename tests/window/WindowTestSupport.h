#pragma once

// What the windowed tests share: the game in a window of its own virtual X server, driven by
// automation, and a decoded screenshot with the measures the checks use.

#include <nlohmann/json.hpp>
#include <stb/stb_image.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "support/Subprocess.h"

namespace rs::test::window {

namespace fs = std::filesystem;
using nlohmann::json;

inline constexpr int skipCode = 77;

// The full path of xvfb-run from PATH (the child is started without a shell); empty if none.
inline const std::string& XvfbRun() {
    static const std::string path = [] {
        const char* env = std::getenv("PATH");
        std::stringstream dirs(env ? env : "/usr/bin:/bin");
        for (std::string dir; std::getline(dirs, dir, ':');) {
            const std::string candidate = (dir.empty() ? std::string(".") : dir) + "/xvfb-run";
            if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        return std::string();
    }();
    return path;
}

inline std::string ReadText(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct TempDir {
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "roadside-window-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
    fs::path path;
};

// An RGB picture from a PNG file.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;

    static Picture Load(const fs::path& file) {
        Picture p;
        int channels = 0;
        unsigned char* data = stbi_load(file.c_str(), &p.width, &p.height, &channels, 3);
        if (data) {
            p.rgb.assign(data, data + std::size_t(p.width) * std::size_t(p.height) * 3);
            stbi_image_free(data);
        }
        return p;
    }
    // Mean per-channel variance over a region (x, y from the top-left, as the file stores it).
    double Variance(int x0, int y0, int w, int h) const {
        double sum[3] = {0, 0, 0}, sq[3] = {0, 0, 0};
        long n = 0;
        for (int y = y0; y < y0 + h && y < height; ++y) {
            for (int x = x0; x < x0 + w && x < width; ++x, ++n) {
                for (int c = 0; c < 3; ++c) {
                    const double v = rgb[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3 + std::size_t(c)];
                    sum[c] += v;
                    sq[c] += v * v;
                }
            }
        }
        if (n == 0) return 0;
        double var = 0;
        for (int c = 0; c < 3; ++c) var += sq[c] / double(n) - (sum[c] / double(n)) * (sum[c] / double(n));
        return var / 3.0;
    }
    // Pixels of a region brighter than `level` in every channel: white label text.
    long Bright(int x0, int y0, int w, int h, int level) const {
        long count = 0;
        for (int y = y0; y < y0 + h && y < height; ++y) {
            for (int x = x0; x < x0 + w && x < width; ++x) {
                const unsigned char* p = &rgb[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3];
                count += p[0] > level && p[1] > level && p[2] > level;
            }
        }
        return count;
    }
};

// The game in a window of its own X server, driven by automation commands; `screen` is the
// virtual screen's size ("1280x720").
class WindowedGame {
public:
    WindowedGame(const fs::path& dir, std::vector<std::string> extra = {}, std::string screen = "1280x720",
                 std::string scene = "sandbox")
        : stderrPath_((dir / "stderr.txt").string()),
          process_(Args(dir, std::move(extra), screen, scene), stderrPath_) {}

    json Send(const json& command) {
        if (!process_.WriteLine(command.dump())) return {{"ok", false}, {"error", "game gone"}};
        auto line = process_.ReadLine(std::chrono::seconds(60));
        if (!line) return {{"ok", false}, {"error", "no reply; stderr: " + ReadText(stderrPath_)}};
        return json::parse(*line, nullptr, false);
    }
    int Quit() {
        Send({{"cmd", "quit"}});
        return process_.Wait(std::chrono::seconds(30)).value_or(-1000);
    }
    std::string Stderr() const { return ReadText(stderrPath_); }

private:
    static std::vector<std::string> Args(const fs::path& dir, std::vector<std::string> extra, const std::string& screen,
                                         const std::string& scene) {
        std::vector<std::string> args = {XvfbRun(), "-a", "-s", "-screen 0 " + screen + "x24", ROADSIDE_BINARY,
                                         "--automation", "--data-dir", (dir / "data").string()};
        if (!scene.empty()) {
            args.push_back("--scene");
            args.push_back(scene);
        }
        // The banner and interstitials would draw over what these tests look at; a test of
        // adverts asks for them with --ads on.
        if (std::find(extra.begin(), extra.end(), "--ads") == extra.end()) {
            args.push_back("--ads");
            args.push_back("off");
        }
        for (auto& e : extra) args.push_back(std::move(e));
        return args;
    }
    std::string stderrPath_;
    Subprocess process_;
};

} // namespace rs::test::window
