#pragma once

namespace rs {

// How the process hears it should stop: SIGINT, SIGTERM and SIGHUP ask for a clean shutdown
// (the loop notices between frames and the store commits); SIGPIPE is ignored so a closed
// automation reader shows up as a failed write instead of killing the game. A frame that has
// run for longer than the stuck limit when a stop signal comes can never reach that check, so
// the process ends at once: every earlier frame is already committed.
class SignalWatch {
public:
    static void Install();
    static bool signalled();

    // Around each frame, so a stop signal knows whether the loop can still answer it.
    static void FrameBegin();
    static void FrameEnd();
    static void SetStuckLimit(double seconds);   // 3 s unless told

    // The process was asked to stop and gives it up only when a frame hangs (tests).
    static void ResetForTest();
};

} // namespace rs
