#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace rs {

class Application;
class Autopilot;

// `--autoplay`: plays challenge levels with the autopilot, one child process per level so each
// starts from a fresh profile in a data folder of its own, several at a time.
class AutoplayRunner {
public:
    // "all" or a comma list of indices into 0..levelCount-1; false (with `error`) otherwise.
    static bool ParseLevels(const std::string& text, int levelCount, std::vector<int>& levels, std::string& error);

    // The parent: runs `levels` through `self` (this program), prints one line a level and
    // "won W/N"; 0 only when every level was won. Each child plays in a folder of its own under
    // `workDir` (inside the data folder); a won level's folder is removed, a lost one's kept.
    static int RunAll(const std::string& self, const std::vector<int>& levels, long seed,
                      const std::filesystem::path& workDir);
    // Options every child is started with as well (the parent's --ads off).
    static inline std::vector<std::string> childOptions;

    // The child: `app` has started on a fresh data folder; plays `level` with all `levelCount`
    // levels unlocked and prints its line. 0 won, 1 lost, 2 when it could not be played at all.
    static int RunOne(Application& app, int level, int levelCount, long seed);

    // Shared by the child and the windowed demo, so both report a level alike.
    // The running level's kind ("Park", "Wash"...), "?" without one.
    static std::string CurrentLevelType();
    // The level is over and its complete or fail panel is up.
    static bool LevelShowsResult();
    // The one line a played level reports; `won` says how it ended.
    static std::string ResultLine(int level, const std::string& type, const Autopilot& pilot, int secondsLeft,
                                  bool& won);

    static constexpr const char* resultMarker = "AUTOPLAY ";
};

} // namespace rs
