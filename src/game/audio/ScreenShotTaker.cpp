/*
 * Saves numbered screenshots and keeps the counter in Prefs, so numbering goes on in the next run.
 * Awake loads the counter; after that a key press uses the ssNo in memory, while TakeScreenShot
 * reads the stored value again. Both store the new number after the capture.
 */
#include "game/audio/ScreenShotTaker.h"

#include <limits>

#include "platform/core/AppServices.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/store/Prefs.h"

namespace rs {

namespace {
constexpr double kCaptureScale = 2.0;
}

std::string ScreenShotTaker::FileName(int number) { return std::to_string(number) + ".png"; }

int ScreenShotTaker::StoredNumber() {
    const int stored = Prefs::GetInt("ssNo", 0);
    if (stored < 0) {
        // A negative number would make names like "-3.png"; count from 0 instead.
        Log::Error("ScreenShotTaker: stored ssNo ", stored, " is negative; counting from 0");
        return 0;
    }
    return stored;
}

// The counter stops at the top of the range rather than wrapping to negative names.
int ScreenShotTaker::After(int number) {
    // Adding 1 to the largest int would be undefined behaviour; at that limit further captures
    // reuse one file name.
    return number < std::numeric_limits<int>::max() ? number + 1 : number;
}

void ScreenShotTaker::Awake() { ssNo = StoredNumber(); }

void ScreenShotTaker::Update() {
    if (!Input::GetKeyDown(KeyCode::A)) return;
    // With ssNo at 4 this writes 4.png and stores 5, while TakeScreenShot with 4 stored writes
    // 5.png and stores 5.
    Capture(ssNo);
    ssNo = After(ssNo);
    Prefs::SetInt("ssNo", ssNo);
}

void ScreenShotTaker::TakeScreenShot() {
    ssNo = After(StoredNumber());
    Capture(ssNo);
    Prefs::SetInt("ssNo", ssNo);
}

// A failed write is only logged; the callers get no result and store their number all the same.
void ScreenShotTaker::Capture(int number) const {
    const std::string name = FileName(number);
    std::string error;
    if (AppServices::CaptureScreen(name, kCaptureScale, error)) Log::Info("ScreenShotTaker: wrote ", name);
    else Log::Warning("ScreenShotTaker: ", name, " not written: ", error);
}

void ScreenShotTaker::Reflect(FieldVisitor& visitor) {
    Behaviour::Reflect(visitor);
    visitor.Field("ssNo", ssNo);
}

} // namespace rs
