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
#include "window/VirtualDisplay.h"

namespace rs::test::window {

namespace fs = std::filesystem;
using nlohmann::json;

inline constexpr int skipCode = 77;

// The command line that runs `argv` on `display` (and on no other display the environment names).
inline std::vector<std::string> OnDisplay(const VirtualDisplay& display, std::vector<std::string> argv) {
    std::vector<std::string> args = {"/usr/bin/env", "-u", "WAYLAND_DISPLAY", "-u", "XAUTHORITY",
                                     "DISPLAY=" + display.name()};
    for (auto& a : argv) args.push_back(std::move(a));
    return args;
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
    // Pixels where some channel differs from `other`'s (same size) by more than `levels`.
    std::size_t PixelsOff(const Picture& other, int levels) const {
        std::size_t off = 0;
        for (std::size_t i = 0; i + 2 < rgb.size() && i + 2 < other.rgb.size(); i += 3) {
            int worst = 0;
            for (std::size_t c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int(rgb[i + c]) - int(other.rgb[i + c])));
            if (worst > levels) ++off;
        }
        return off;
    }
};

// The game in a window of its own X server, driven by automation commands; `screen` is the
// virtual screen's size ("1280x720").
class WindowedGame {
public:
    WindowedGame(const fs::path& dir, std::vector<std::string> extra = {}, std::string screen = "1280x720",
                 std::string scene = "sandbox")
        : display_(screen),
          stderrPath_((dir / "stderr.txt").string()),
          process_(Args(display_, dir, std::move(extra), scene), stderrPath_) {}

    // A long `advance` under the sanitizers on a busy machine takes minutes; a hung game still
    // fails within the test's own time limit. Once a reply is late every later one would answer
    // the command before it, so the run stops answering instead.
    json Send(const json& command, std::chrono::seconds timeout = std::chrono::seconds(240)) {
        if (display_.name().empty()) return {{"ok", false}, {"error", "no X server: " + display_.error()}};
        if (!late_.empty()) return {{"ok", false}, {"error", late_}};
        if (!process_.WriteLine(command.dump())) return {{"ok", false}, {"error", "game gone"}};
        auto line = process_.ReadLine(timeout);
        if (!line) {
            late_ = "no reply to " + command.dump() + " within " + std::to_string(timeout.count()) + " s";
            return {{"ok", false}, {"error", late_ + "; stderr: " + ReadText(stderrPath_)}};
        }
        return json::parse(*line, nullptr, false);
    }
    int Quit() {
        Send({{"cmd", "quit"}});
        return process_.Wait(std::chrono::seconds(120)).value_or(-1000);
    }
    std::string Stderr() const { return ReadText(stderrPath_); }

private:
    static std::vector<std::string> Args(const VirtualDisplay& display, const fs::path& dir,
                                         std::vector<std::string> extra, const std::string& scene) {
        // No server, no game: Send says why.
        if (display.name().empty()) return {};
        std::vector<std::string> args = {ROADSIDE_BINARY, "--automation", "--data-dir", (dir / "data").string()};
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
        return OnDisplay(display, std::move(args));
    }
    VirtualDisplay display_;
    std::string late_;
    std::string stderrPath_;
    Subprocess process_;
};

} // namespace rs::test::window
