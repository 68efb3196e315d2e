#pragma once

// What the end-to-end tests share: a temporary data folder and one run of the real binary,
// driven line by line through the automation protocol.

#include <algorithm>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/Subprocess.h"

namespace rs::test {

using json = nlohmann::json;
namespace fs = std::filesystem;

// A fresh data folder per test, removed afterwards.
class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "roadside-e2e-XXXXXX").string();
        if (char* made = ::mkdtemp(pattern.data())) path_ = made;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

inline std::string ReadText(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// One run of the game; stderr is kept in the data folder's sibling file for checks.
class Game {
public:
    Game(const fs::path& dataDir, std::vector<std::string> extra, bool automation = true)
        : stderrPath_(dataDir.string() + ".stderr"), process_(Args(dataDir, std::move(extra), automation), stderrPath_) {}
    ~Game() {
        std::error_code ec;
        fs::remove(stderrPath_, ec);
    }

    Subprocess& process() { return process_; }
    std::string Stderr() const { return ReadText(stderrPath_); }

    // Sends one line and parses the reply; a missing or unparsable reply is a failure.
    json SendLine(const std::string& line) {
        if (!process_.WriteLine(line)) {
            ADD_FAILURE() << "couldn't write to the game: " << line;
            return json{{"ok", false}, {"error", "<write failed>"}};
        }
        auto reply = process_.ReadLine();
        if (!reply) {
            ADD_FAILURE() << "no reply to " << line << "\nstderr:\n" << Stderr();
            return json{{"ok", false}, {"error", "<no reply>"}};
        }
        json parsed = json::parse(*reply, nullptr, false);
        if (parsed.is_discarded() || !parsed.is_object() || !parsed.contains("ok")) {
            ADD_FAILURE() << "reply is not a JSON object with \"ok\": " << *reply;
            return json{{"ok", false}, {"error", "<bad reply>"}};
        }
        return parsed;
    }
    json Send(const json& command) { return SendLine(command.dump()); }

    // A command that must succeed.
    json Ok(const json& command) {
        json reply = Send(command);
        EXPECT_EQ(reply.value("ok", false), true) << command.dump() << " -> " << reply.dump();
        return reply;
    }
    // A command that must be refused with an error message.
    json Refused(const json& command) {
        json reply = Send(command);
        EXPECT_EQ(reply.value("ok", true), false) << command.dump() << " -> " << reply.dump();
        EXPECT_TRUE(reply.contains("error") && reply["error"].is_string() && !reply["error"].get<std::string>().empty())
            << reply.dump();
        return reply;
    }
    // The profile the menus leave behind for a challenge level: challenge mode, the level chosen
    // and unlocked.
    void ChooseChallengeLevel(int level) {
        for (const auto& [key, value] : {std::pair<const char*, int>{"Mode", 1}, {"CurrentLevel", level}, {"LevelsUnlocked", level}}) {
            Ok({{"cmd", "pref"}, {"op", "set"}, {"key", key}, {"type", "int"}, {"value", value}});
        }
    }
    json Get(const std::string& target) { return Ok({{"cmd", "get"}, {"target", target}}).value("value", json()); }
    // The daily calendar opens over the home screen once its clock is set. Tests of the other
    // screens put it aside, claiming nothing, once it is up.
    void SetAsideDailyRewards() {
        for (int i = 0; i < 30 && !Send({{"cmd", "get"}, {"target", "DailyRewards.isInitialized"}}).value("value", false); ++i) {
            Ok({{"cmd", "step"}, {"frames", 1}});
        }
        Ok({{"cmd", "set"}, {"target", "DailyRewards/DailyRewardsPanel:activeSelf"}, {"value", false}});
    }

    int QuitAndWait() {
        Ok({{"cmd", "quit"}});
        return WaitExit();
    }
    int WaitExit() {
        auto code = process_.Wait();
        if (!code) {
            ADD_FAILURE() << "game did not exit\nstderr:\n" << Stderr();
            return -1000;
        }
        return *code;
    }

private:
    static std::vector<std::string> Args(const fs::path& dataDir, std::vector<std::string> extra, bool automation) {
        std::vector<std::string> args = {ROADSIDE_BINARY, "--headless", "--data-dir", dataDir.string()};
        if (automation) args.push_back("--automation");
        // Interstitials would cover the screens these tests drive; a test of adverts asks for
        // them with --ads on.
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

} // namespace rs::test
