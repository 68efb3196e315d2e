#include "window/VirtualDisplay.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace rs::test::window {

namespace {

using Clock = std::chrono::steady_clock;

// The descriptor Xvfb is told to write its display number to.
constexpr int kDisplayFd = 3;

// A busy two-core machine can take a while to start a server; a hung one fails the test.
constexpr std::chrono::seconds kStartTimeout{60};

bool Reap(pid_t pid, std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        int status = 0;
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid || (r < 0 && errno != EINTR)) return true;
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

} // namespace

const std::string& VirtualDisplay::ServerPath() {
    static const std::string path = [] {
        const char* env = std::getenv("PATH");
        std::stringstream dirs(env ? env : "/usr/bin:/bin");
        for (std::string dir; std::getline(dirs, dir, ':');) {
            const std::string candidate = (dir.empty() ? std::string(".") : dir) + "/Xvfb";
            if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        return std::string();
    }();
    return path;
}

VirtualDisplay::VirtualDisplay(const std::string& screen) {
    if (ServerPath().empty()) {
        error_ = "Xvfb is not installed";
        return;
    }
    int fds[2] = {-1, -1};
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        error_ = "no pipe for Xvfb";
        return;
    }
    // The write end must not already sit on the number it is moved to (dup2 onto itself would
    // keep its close-on-exec flag).
    if (fds[1] == kDisplayFd) {
        const int moved = ::fcntl(fds[1], F_DUPFD_CLOEXEC, kDisplayFd + 1);
        ::close(fds[1]);
        fds[1] = moved;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], kDisplayFd);
    // Its own process group: a signal meant for the test (Ctrl-C) does not leave it half-dead.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setpgroup(&attr, 0);
    sigset_t defaults;
    sigfillset(&defaults);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF);

    std::vector<std::string> argv = {ServerPath(), "-displayfd", std::to_string(kDisplayFd), "-screen", "0",
                                     screen + "x24", "-nolisten", "tcp"};
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    const int rc = posix_spawn(&pid_, args[0], &actions, &attr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    ::close(fds[1]);
    if (rc != 0) {
        pid_ = -1;
        ::close(fds[0]);
        error_ = "Xvfb did not start";
        return;
    }

    // The number arrives as one line once the server listens; end of file means it gave up.
    std::string line;
    const auto deadline = Clock::now() + kStartTimeout;
    while (line.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            error_ = "Xvfb gave no display number within " + std::to_string(kStartTimeout.count()) + " s";
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        const int ready = ::poll(&p, 1, int(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) continue;
        char chunk[32];
        const ssize_t n = ::read(fds[0], chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error_ = "Xvfb ended before it gave a display number";
            break;
        }
        line.append(chunk, std::size_t(n));
    }
    ::close(fds[0]);
    const std::string number = line.substr(0, line.find('\n'));
    if (error_.empty() && (number.empty() || number.find_first_not_of("0123456789") != std::string::npos)) {
        error_ = "Xvfb wrote '" + number + "' for its display number";
    }
    if (error_.empty()) name_ = ":" + number;
}

VirtualDisplay::~VirtualDisplay() {
    if (pid_ <= 0) return;
    // Asked first, so it removes its socket and lock; then made to.
    ::kill(pid_, SIGTERM);
    if (!Reap(pid_, std::chrono::seconds(10))) {
        ::kill(pid_, SIGKILL);
        Reap(pid_, std::chrono::seconds(10));
    }
}

} // namespace rs::test::window
