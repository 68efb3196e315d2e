#pragma once

#include <string>
#include <sys/types.h>

namespace rs::test::window {

// A virtual X server of the test's own. Xvfb picks a free display number itself and writes it
// back once it accepts connections (-displayfd), so tests started together never race for one
// number, and nothing waits on a readiness signal that can arrive before anyone listens.
class VirtualDisplay {
public:
    // `screen` is the virtual screen's size, "1280x720".
    explicit VirtualDisplay(const std::string& screen);
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // ":N" once the server is up; empty with the reason in error() when it is not.
    const std::string& name() const { return name_; }
    const std::string& error() const { return error_; }

    // The full path of Xvfb from PATH (children are started without a shell); empty if none.
    static const std::string& ServerPath();

private:
    pid_t pid_ = -1;
    std::string name_;
    std::string error_;
};

} // namespace rs::test::window
