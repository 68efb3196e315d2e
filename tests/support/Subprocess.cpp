/*
 * Runs a child process with its standard input and output on pipes, so a test can exchange lines
 * with it under time limits. The constructor spawns the child, and the pipe ends kept here serve
 * the write and read methods. Both readers share one buffer, so bytes read past a line wait for
 * the next call. Once the child's exit status is collected, reaped_ stops further signals and
 * waits on its pid. The destructor kills a child that is still running.
 */
#include "support/Subprocess.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace rs::test {

namespace {

using Clock = std::chrono::steady_clock;

// Never negative, because poll takes a negative timeout as waiting forever; 0 makes it check once
// and return.
int RemainingMs(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? int(left) : 0;
}

void CloseFd(int& fd) {
    if (fd >= 0) ::close(fd);
    // -1 marks the descriptor as closed, so a second call does nothing and the read and write
    // methods can test for it.
    fd = -1;
}

} // namespace

// A setup that fails returns before pid_ and the two descriptors are assigned.
Subprocess::Subprocess(std::vector<std::string> argv, std::string stderrPath) {
    if (argv.empty()) return;
    // A child that dies while we write must give EPIPE, not kill the test runner.
    std::signal(SIGPIPE, SIG_IGN);

    int in[2] = {-1, -1};
    int out[2] = {-1, -1};
    // Close-on-exec keeps these ends out of spawned programs. A child that inherited the write end
    // of its own stdin would never see end of file there. The dup2 copies below do not carry the
    // flag.
    if (::pipe2(in, O_CLOEXEC) != 0) return;
    if (::pipe2(out, O_CLOEXEC) != 0) {
        ::close(in[0]);
        ::close(in[1]);
        return;
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    const std::string errPath = stderrPath.empty() ? std::string("/dev/null") : stderrPath;
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

    // The child starts with default signal handling even though we ignore SIGPIPE.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);

    std::vector<char*> args;
    // These pointers refer into argv's strings, which must stay unchanged until the spawn returns.
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);

    pid_t pid = -1;
    // args[0] must be a path, as posix_spawn does not search PATH. It returns the error number
    // instead of setting errno.
    const int rc = posix_spawn(&pid, args[0], &actions, &attr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    ::close(in[0]);
    ::close(out[1]);
    // The child's ends are closed here by now; holding out[1] open would keep reads from ever
    // reaching end of file.
    if (rc != 0) {
        ::close(in[1]);
        ::close(out[0]);
        return;
    }
    pid_ = pid;
    stdinFd_ = in[1];
    stdoutFd_ = out[0];
}

Subprocess::~Subprocess() {
    Kill();
    CloseFd(stdinFd_);
    CloseFd(stdoutFd_);
}

// Repeats until everything is written, since write may take only part. On false, part of the line
// may already have been sent.
bool Subprocess::WriteLine(const std::string& line) {
    if (stdinFd_ < 0) return false;
    const std::string data = line + "\n";
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(stdinFd_, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += std::size_t(n);
    }
    return true;
}

// Returns one line without its newline. If "a\nb" arrives, "a" is returned and "b" stays buffered.
// Complete buffered lines are still handed out after end of file.
std::optional<std::string> Subprocess::ReadLine(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        if (auto nl = buffer_.find('\n'); nl != std::string::npos) {
            std::string line = buffer_.substr(0, nl);
            buffer_.erase(0, nl + 1);
            return line;
        }
        if (eof_ || stdoutFd_ < 0) return std::nullopt;
        pollfd p{stdoutFd_, POLLIN, 0};
        // Waits only for the time left, so partial data and interruptions do not extend the
        // deadline.
        const int ready = ::poll(&p, 1, RemainingMs(deadline));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return std::nullopt;  // timeout or poll failure
        char chunk[4096];
        const ssize_t n = ::read(stdoutFd_, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            eof_ = true;
            continue;  // hand out a last unterminated line, if any, as nothing
        }
        buffer_.append(chunk, std::size_t(n));
    }
}

// Returns what was buffered plus what arrives until end of file or the deadline; the result does
// not tell which ended it.
std::string Subprocess::ReadAll(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (!eof_ && stdoutFd_ >= 0) {
        pollfd p{stdoutFd_, POLLIN, 0};
        const int ready = ::poll(&p, 1, RemainingMs(deadline));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        char chunk[4096];
        const ssize_t n = ::read(stdoutFd_, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        buffer_.append(chunk, std::size_t(n));
    }
    std::string all = std::move(buffer_);
    // A moved-from string has unspecified contents, so it is emptied explicitly.
    buffer_.clear();
    return all;
}

void Subprocess::CloseStdin() { CloseFd(stdinFd_); }

void Subprocess::CloseStdout() { CloseFd(stdoutFd_); }

// Once reaped, the pid may belong to another process, so it must not be signalled.
bool Subprocess::Signal(int sig) { return pid_ > 0 && !reaped_ && ::kill(pid_, sig) == 0; }

// Gives the exit code, or the negated signal number: a child ended by SIGKILL gives -9. No value
// means timeout or failure. A later call returns the stored status again.
std::optional<int> Subprocess::Wait(std::chrono::milliseconds timeout) {
    if (pid_ <= 0) return std::nullopt;
    const auto deadline = Clock::now() + timeout;
    while (!reaped_) {
        const pid_t r = ::waitpid(pid_, &status_, WNOHANG);
        if (r == pid_) {
            reaped_ = true;
            break;
        }
        if (r < 0 && errno != EINTR) return std::nullopt;
        if (Clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (WIFEXITED(status_)) return WEXITSTATUS(status_);
    if (WIFSIGNALED(status_)) return -WTERMSIG(status_);
    return std::nullopt;
}

void Subprocess::Kill() {
    if (pid_ <= 0 || reaped_) return;
    ::kill(pid_, SIGKILL);
    // Blocks until the killed child is collected, so no zombie remains, and retries when a signal
    // interrupts the wait.
    while (::waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
    }
    reaped_ = true;
}

} // namespace rs::test
