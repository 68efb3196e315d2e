/*
 * Runs levels without a window, each in a process of its own, and gathers their results. RunAll is
 * the parent: it launches children, polls them, and prints their lines in the order the levels
 * were given. RunOne is the child's side: it loads one level, ticks a LevelDrive until the level
 * ends and prints a marked line. The two meet only through files and exit codes: Launch sends the
 * child's stdout to a file, and Collect finds the marked line there, while exit code 0 means won.
 * The static helpers at the end judge a finished level from the GameManager's state.
 */
#include "autopilot/AutoplayRunner.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "autopilot/Autopilot.h"
#include "autopilot/LevelDrive.h"
#include "game/gameplay/GameManager.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/kits/TrafficSystem.h"
#include "platform/store/Prefs.h"

namespace rs {

namespace {

// The switch has no default, so compilers that check enum switches can point out a new LevelType;
// a value outside the enum falls through to "?".
const char* TypeName(LevelType type) {
    switch (type) {
    case LevelType::Park: return "Park";
    case LevelType::Wash: return "Wash";
    case LevelType::Repair: return "Repair";
    case LevelType::Service: return "Service";
    case LevelType::Fuel: return "Fuel";
    case LevelType::Tyre: return "Tyre";
    case LevelType::Makeover: return "Makeover";
    }
    return "?";
}

// Past this a child is taken for hung, whatever its own clock says.
constexpr double kChildWallSeconds = 300.0;

// One level's process and its outcome. The code stays -1 when the process never started, so such a
// level can't count as won, and a pid of -1 keeps it out of the polling.
struct Child {
    int level = 0;
    pid_t pid = -1;
    std::filesystem::path dir;
    std::chrono::steady_clock::time_point started;
    bool done = false;
    int code = -1;
    std::string line;
};

bool Launch(const std::string& self, const std::filesystem::path& workDir, Child& c, long seed) {
    // Kept in the data folder, so a lost level's log is found where the player's files are.
    std::string pattern = (workDir / ("level-" + std::to_string(c.level) + "-XXXXXX")).string();
    // mkdtemp writes the chosen name over the X's, so it needs a writable string, and workDir must
    // already exist; RunAll creates it first.
    if (!mkdtemp(pattern.data())) return false;
    c.dir = pattern;
    const std::string out = (c.dir / "autoplay.out").string();
    const std::string err = (c.dir / "autoplay.err").string();
    std::vector<std::string> args{self, "--headless", "--autoplay-one", std::to_string(c.level), "--data-dir",
                                  (c.dir / "data").string()};
    if (seed >= 0) args.insert(args.end(), {"--seed", std::to_string(seed)});
    args.insert(args.end(), AutoplayRunner::childOptions.begin(), AutoplayRunner::childOptions.end());
    std::vector<char*> argv;
    // These pointers look into the strings of args, so args must be complete before this loop and
    // stay unchanged until the spawn.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    c.started = std::chrono::steady_clock::now();
    // posix_spawn, never fork: other threads may hold locks a forked copy would inherit held.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults, none;
    // Ignored signals and the signal mask would pass on to the child. Every signal is set back to
    // its default and none is blocked, so the child does not depend on how the parent was set up.
    sigfillset(&defaults);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    // posix_spawn does not search PATH, so self has to be a path that works from the current
    // directory.
    const int rc = posix_spawn(&c.pid, argv[0], &actions, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        c.pid = -1;
        return false;
    }
    return true;
}

void Collect(Child& c, int status) {
    c.done = true;
    // Folds both ways of ending into one number, as a shell does: an exit with 1 gives 1, a death
    // by SIGKILL (9) gives 137.
    c.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    std::ifstream in(c.dir / "autoplay.out");
    for (std::string l; std::getline(in, l);) {
        // Other output may share the file, so only marked lines count, and the last one wins. The
        // marker is cut off before the line is shown.
        if (l.rfind(AutoplayRunner::resultMarker, 0) == 0) c.line = l.substr(std::string(AutoplayRunner::resultMarker).size());
    }
    if (c.line.empty()) {
        c.line = std::to_string(c.level) + " ? lost (the player process ended with code " + std::to_string(c.code) +
                 ", log in " + c.dir.string() + ")";
    }
    // A won level leaves nothing worth keeping; a lost one keeps its log to look at.
    if (c.code == 0) {
        // With an error_code a folder that can't be removed throws nothing, and the result stands.
        std::error_code ec;
        std::filesystem::remove_all(c.dir, ec);
    } else if (c.line.find(c.dir.string()) == std::string::npos) {
        c.line += " [log: " + (c.dir / "autoplay.err").string() + "]";
    }
}

} // namespace

// Turns "all" or a comma list into level indexes, keeping the order given and dropping repeats:
// "3,1,3" gives 3, 1. On failure error is set, and levels may still hold the items read before the
// bad one.
bool AutoplayRunner::ParseLevels(const std::string& text, int levelCount, std::vector<int>& levels,
                                 std::string& error) {
    levels.clear();
    if (text == "all") {
        for (int i = 0; i < levelCount; ++i) levels.push_back(i);
        return true;
    }
    std::stringstream in(text);
    for (std::string item; std::getline(in, item, ',');) {
        // Digits only rules out a minus sign, and at most four of them keeps stoi from
        // overflowing. An empty item, as in "1,,2", is refused too.
        if (item.empty() || item.size() > 4 || item.find_first_not_of("0123456789") != std::string::npos) {
            error = "'" + item + "' is not a level index";
            return false;
        }
        const int n = std::stoi(item);
        if (n >= levelCount) {
            error = "level " + item + " does not exist (0 to " + std::to_string(levelCount - 1) + ")";
            return false;
        }
        if (std::find(levels.begin(), levels.end(), n) == levels.end()) levels.push_back(n);
    }
    if (levels.empty()) {
        error = "no levels given";
        return false;
    }
    return true;
}

// Returns 0 only when every level was won. Children finish in any order, so next, running and
// printed move separately: next is the first level not yet launched, printed the first whose line
// is still held back.
int AutoplayRunner::RunAll(const std::string& self, const std::vector<int>& levels, long seed,
                           const std::filesystem::path& workDir) {
    std::error_code ec;
    std::filesystem::create_directories(workDir, ec);
    const auto started = std::chrono::steady_clock::now();
    // hardware_concurrency may return 0 when the count is unknown, and with no slot the loop would
    // never launch anything.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t parallel = std::min<std::size_t>(std::min(cores, 8u), levels.size());
    std::vector<Child> children(levels.size());
    for (std::size_t i = 0; i < levels.size(); ++i) children[i].level = levels[i];
    std::size_t next = 0, printed = 0, running = 0;
    int won = 0;
    while (printed < children.size()) {
        while (running < parallel && next < children.size()) {
            if (!Launch(self, workDir, children[next], seed)) {
                // Marked done without taking a slot, so the loop goes on to the next level and the
                // printing below is not held up by this one.
                children[next].done = true;
                children[next].line = std::to_string(children[next].level) + " ? lost (could not start a player process)";
            } else {
                ++running;
            }
            ++next;
        }
        for (Child& c : children) {
            if (c.done || c.pid <= 0) continue;
            int status = 0;
            // WNOHANG returns 0 at once while the child still runs, so one slow level does not
            // delay the others.
            const pid_t r = waitpid(c.pid, &status, WNOHANG);
            if (r == c.pid) {
                Collect(c, status);
                --running;
            } else if (std::chrono::duration<double>(std::chrono::steady_clock::now() - c.started).count() >
                       kChildWallSeconds) {
                kill(c.pid, SIGKILL);
                // The killed child must still be waited for, or it stays a zombie. Collect then
                // marks it done, and the line is replaced afterwards so that it tells of the hang,
                // not of the signal.
                waitpid(c.pid, &status, 0);
                Collect(c, status);
                c.line = std::to_string(c.level) + " ? lost (hung; killed after " +
                         std::to_string(int(kChildWallSeconds)) + " s)";
                --running;
            }
        }
        // Lines in level order, each as soon as it and those before it are known.
        while (printed < children.size() && children[printed].done) {
            std::cout << children[printed].line << std::endl;
            if (children[printed].code == 0) ++won;
            ++printed;
        }
        // A short rest between polls keeps the parent from using up a core the children need.
        if (printed < children.size()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::cout << "won " << won << "/" << children.size() << " (" << int(wall + 0.5) << " s)" << std::endl;
    return won == int(children.size()) ? 0 : 1;
}

// Plays one level in this process. Returns 0 when won, 1 when not and 2 when the level could not
// be started; Collect keeps the log folder for anything but 0.
int AutoplayRunner::RunOne(Application& app, int level, int levelCount, long seed) {
    Prefs::SetInt("Mode", 1);
    Prefs::SetInt("CurrentLevel", level);
    Prefs::SetInt("LevelsUnlocked", levelCount);
    Prefs::Commit();
    if (!SceneManager::LoadScene("game")) {
        std::cout << resultMarker << level << " ? lost (the game scene would not load)" << std::endl;
        return 2;
    }
    // The scene load takes effect during a frame, so the GameManager is looked up only after this
    // one.
    app.RunFrame();
    GameManager* gm = GameManager::instance;
    if (!gm || !gm->levelInfo) {
        std::cout << resultMarker << level << " ? lost (no level in the game scene)" << std::endl;
        return 2;
    }
    // Set up before the first START, as a fresh game would be: the same seed, the same traffic.
    LevelDrive drive(seed);
    // Each tick gets the frame's own time: in a window frames last as long as they take.
    while (!Application::signalled() && GameManager::instance) {
        const float dt = Time::unscaledDeltaTime() > 0.0f ? Time::unscaledDeltaTime() : 1.0f / 60.0f;
        // The drive acts before each frame, so its input is there when the frame runs; once it
        // reports the end, no further frame is played.
        if (drive.Tick(dt)) break;
        app.RunFrame();
    }
    bool won = false;
    // The result is read and printed before Shutdown, while the game's state can still be asked.
    const std::string line = drive.ResultLine(level, won);
    std::cout << resultMarker << line << std::endl;
    Log::Info("Autopilot: ", line);
    app.Shutdown();
    return won ? 0 : 1;
}

// The game being over is not enough: one of the result panels must also be visible, as they may
// come up later than the flag.
bool AutoplayRunner::LevelShowsResult() {
    const GameManager* gm = GameManager::instance;
    if (!gm || !gm->isGameOver) return false;
    return (gm->missionCompletePanel && gm->missionCompletePanel->activeInHierarchy()) ||
           (gm->rateUsPanel && gm->rateUsPanel->activeInHierarchy()) ||
           (gm->missionFailPanel && gm->missionFailPanel->activeInHierarchy());
}

std::string AutoplayRunner::CurrentLevelType() {
    const GameManager* gm = GameManager::instance;
    return gm && gm->levelInfo ? TypeName(gm->levelInfo->levelType) : "?";
}

// Builds the report line and sets won. Only the mission complete or rate us panel, with the game
// over, counts as a win.
std::string AutoplayRunner::ResultLine(int level, const std::string& type, const Autopilot& pilot, int secondsLeft,
                                       bool& won) {
    GameManager* gm = GameManager::instance;
    const int hits = gm ? gm->hitCounter : -1;
    const int coins = Prefs::GetInt("Coins");
    won = gm && gm->isGameOver &&
          ((gm->missionCompletePanel && gm->missionCompletePanel->activeInHierarchy()) ||
           (gm->rateUsPanel && gm->rateUsPanel->activeInHierarchy()));
    std::string reason;
    if (!won) {
        // The first matching reason is given, so a level with two hits and no time left reads
        // "crashed twice". The pilot's last note is added where the car simply did not get there
        // in time.
        if (!gm) reason = "the game scene went away";
        else if (!gm->isGameOver) reason = "no result within the clock + 30 s" + (pilot.lastNote().empty() ? "" : "; " + pilot.lastNote());
        else if (gm->hitCounter >= 2) reason = "crashed twice";
        else if (gm->timeLeft <= 0) reason = "out of time" + (pilot.lastNote().empty() ? "" : "; " + pilot.lastNote());
        else reason = "failed";
    }
    std::ostringstream line;
    line << level << " " << type << " " << (won ? "won" : "lost");
    if (!won) line << " (" << reason << ")";
    const int clock = gm && gm->levelInfo ? gm->levelInfo->levelTime : 0;
    // A clock that ran past zero is shown as 0, so -2 prints "0 s left".
    line << ", " << std::max(secondsLeft, 0) << " s left of " << clock << ", coins " << coins << ", hits " << hits << ", replans "
         << pilot.replans();
    return line.str();
}

} // namespace rs
