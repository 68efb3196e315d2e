#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace rs::test {

// Runs a program (no shell) with pipes to its stdin and stdout, for tests that drive the real
// game binary. Every read and wait has a deadline so a hung child fails the test instead of
// hanging it; the destructor kills whatever is still running.
class Subprocess {
public:
    static constexpr std::chrono::milliseconds defaultTimeout{20'000};

    // argv[0] is the program path. stderrPath empty: stderr goes to /dev/null.
    Subprocess(std::vector<std::string> argv, std::string stderrPath = {});
    ~Subprocess();
    Subprocess(const Subprocess&) = delete;
    Subprocess& operator=(const Subprocess&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

    // False when stdin is closed or the child has gone away.
    bool WriteLine(const std::string& line);
    // One line without its newline; nullopt on timeout or end of output.
    std::optional<std::string> ReadLine(std::chrono::milliseconds timeout = defaultTimeout);
    // Everything left on stdout until it closes (or the timeout passes).
    std::string ReadAll(std::chrono::milliseconds timeout = defaultTimeout);
    void CloseStdin();
    // The reader goes away: the child's next write to stdout fails.
    void CloseStdout();
    bool Signal(int sig);
    // Exit code, -signal when killed by one, nullopt if still running at the deadline.
    std::optional<int> Wait(std::chrono::milliseconds timeout = defaultTimeout);
    void Kill();

private:
    pid_t pid_ = -1;
    int stdinFd_ = -1;
    int stdoutFd_ = -1;
    bool reaped_ = false;
    int status_ = 0;
    bool eof_ = false;
    std::string buffer_;
};

} // namespace rs::test
