#pragma once

namespace rs {

// A background scene load, polled by the caller (a loading bar) frame by frame.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }

private:
    friend class SceneManager;
    float progress_ = 0;
    bool done_ = false;
};

} // namespace rs
