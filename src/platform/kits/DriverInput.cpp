/*
 * Merges keyboard, gamepad, on-screen controls and tilt into one DriverCommand. Buttons and wheels
 * add themselves to static lists, and Read polls those lists together with the current Input state
 * on each call. Pedals take the strongest source, switches are on if one source is on, and
 * steering is summed and clamped at the end. The mode selects only which of arrows, tilt or wheel
 * joins the keyboard and stick in steering.
 */
#include "platform/kits/DriverInput.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/input/Input.h"
#include "platform/kits/DriveButton.h"
#include "platform/kits/SteeringWheel.h"
#include "platform/sdk/ads/AdNetworks.h"

namespace rs {

namespace {

// A function-local static is built on first use, so registration does not depend on the
// initialisation order of other globals.
std::vector<Ref<DriveButton>>& Buttons() {
    static std::vector<Ref<DriveButton>> buttons;
    return buttons;
}

std::vector<Ref<SteeringWheel>>& Wheels() {
    static std::vector<Ref<SteeringWheel>> wheels;
    return wheels;
}

template <class T> void Add(std::vector<Ref<T>>& list, T* item) {
    if (!item) return;
    // Empty refs are swept out on each add and remove, so the list does not keep growing as
    // objects come and go.
    std::erase_if(list, [](const Ref<T>& r) { return !r; });
    for (const Ref<T>& r : list) {
        // Registering twice keeps one entry; a wheel listed twice would steer twice as hard in
        // Read.
        if (r.get() == item) return;
    }
    list.emplace_back(item);
}

template <class T> void Remove(std::vector<Ref<T>>& list, T* item) {
    std::erase_if(list, [item](const Ref<T>& r) { return !r || r.get() == item; });
}

// Counts without pruning, so empty refs may still be in the list but are not included.
template <class T> int Live(const std::vector<Ref<T>>& list) {
    return int(std::count_if(list.begin(), list.end(), [](const Ref<T>& r) { return bool(r); }));
}

bool Held(KeyCode a, KeyCode b) { return Input::GetKey(a) || Input::GetKey(b); }

} // namespace

void DriverInput::SetMode(MobileControllerMode mode) {
    const int m = int(mode);
    // Guards against integers cast to the enum. The test relies on these two being the lowest and
    // highest modes, so a mode added outside them would be refused.
    if (m < int(MobileControllerMode::TouchScreenButtons) || m > int(MobileControllerMode::SteeringWheel)) {
        Log::Warning("DriverInput: unknown controller mode ", m, " refused, keeping ", int(mode_));
        return;
    }
    mode_ = mode;
}

float DriverInput::TiltSteer() {
    const float x = Input::acceleration().x;
    // Measured from the edge of the dead zone, so steering grows from 0 instead of jumping. With a
    // dead zone of 0.1 and a sensitivity of 2, x = -0.35 leaves 0.25 past the edge and gives -0.5.
    const float past = std::fabs(x) - tiltDeadZone_;
    // Written as a negated comparison so that NaN also ends up as no steering.
    if (!(past > 0.0f)) return 0.0f;
    const float amount = std::min(past * tiltSensitivity_, 1.0f);
    return x < 0.0f ? -amount : amount;
}

void DriverInput::SetTiltDeadZone(float g) {
    // Zero is accepted and means that the slightest tilt steers. The finite test is needed because
    // NaN would pass the sign test.
    if (!std::isfinite(g) || g < 0.0f) {
        Log::Warning("DriverInput: tilt dead zone ", g, " refused, keeping ", tiltDeadZone_);
        return;
    }
    tiltDeadZone_ = g;
}

void DriverInput::SetTiltSensitivity(float perG) {
    if (!std::isfinite(perG) || perG < 0.0f) {
        Log::Warning("DriverInput: tilt sensitivity ", perG, " refused, keeping ", tiltSensitivity_);
        return;
    }
    tiltSensitivity_ = perG;
}

// Builds a fresh command on each call and keeps nothing between calls; when input is off, the
// untouched defaults release every control.
DriverCommand DriverInput::Read() {
    DriverCommand c;
    // A full-screen advert takes the player's hands off the car.
    if (!enabled_ || AdNetworks::Instance().coversScreen()) return c;
    float steer = 0.0f;

    // Keyboard, every mode.
    if (Held(KeyCode::W, KeyCode::UpArrow)) c.throttle = 1.0f;
    if (Held(KeyCode::S, KeyCode::DownArrow)) c.brake = 1.0f;
    // Steering adds up, so holding left and right together cancels to 0.
    if (Held(KeyCode::A, KeyCode::LeftArrow)) steer -= 1.0f;
    if (Held(KeyCode::D, KeyCode::RightArrow)) steer += 1.0f;
    c.nitro = Input::GetKey(KeyCode::F);
    c.handbrake = Input::GetKey(KeyCode::Space);

    // Gamepad, every mode (reads 0 when none is connected).
    c.throttle = std::max(c.throttle, Input::GetGamepadAxis(GamepadAxis::RightTrigger));
    // The larger value wins, so a half-pulled trigger cannot weaken a brake key that is held down.
    c.brake = std::max(c.brake, Input::GetGamepadAxis(GamepadAxis::LeftTrigger));
    steer += Input::GetGamepadAxis(GamepadAxis::LeftX);
    c.nitro = c.nitro || Input::GetGamepadButton(GamepadButton::A);
    c.handbrake = c.handbrake || Input::GetGamepadButton(GamepadButton::B);

    // On-screen buttons: pedals and nitro always, the steer arrows only when they are the
    // chosen way to steer (in the other modes they are hidden, but a stuck flag must not steer).
    bool left = false, right = false;
    for (const Ref<DriveButton>& r : Buttons()) {
        DriveButton* b = r.get();
        // A ref may have gone empty since it was registered, so it is tested before use.
        if (!b || !b->isActiveAndEnabled() || !b->pressed) continue;
        switch (b->role) {
        case DriveButtonRole::Race: c.throttle = 1.0f; break;
        // Sets full braking outright, which is safe over the earlier sources because 1 is already
        // the top of their range.
        case DriveButtonRole::Brake: c.brake = 1.0f; break;
        case DriveButtonRole::Nitro: c.nitro = true; break;
        case DriveButtonRole::Left: left = true; break;
        case DriveButtonRole::Right: right = true; break;
        }
    }
    switch (mode_) {
    // Both arrows together give 1 - 1 = 0.
    case MobileControllerMode::TouchScreenButtons: steer += (right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f); break;
    case MobileControllerMode::Tilt: steer += TiltSteer(); break;
    case MobileControllerMode::SteeringWheel:
        for (const Ref<SteeringWheel>& r : Wheels()) {
            // Inactive wheels are skipped here, so being registered is not enough to steer.
            if (SteeringWheel* w = r.get(); w && w->isActiveAndEnabled()) steer += w->steer();
        }
        break;
    }
    // Clamped only after all sources are in, so opposite inputs offset each other first: key left
    // (-1) with the stick at 0.4 gives -0.6, while key right with the same stick gives 1.4, cut to
    // 1.
    c.steer = std::clamp(steer, -1.0f, 1.0f);
    return c;
}

// DriveButton calls this pair from OnEnable and OnDisable.
void DriverInput::Register(DriveButton* button) { Add(Buttons(), button); }
void DriverInput::Unregister(DriveButton* button) { Remove(Buttons(), button); }
void DriverInput::Register(SteeringWheel* wheel) { Add(Wheels(), wheel); }
void DriverInput::Unregister(SteeringWheel* wheel) { Remove(Wheels(), wheel); }
int DriverInput::registeredButtons() { return Live(Buttons()); }
int DriverInput::registeredWheels() { return Live(Wheels()); }

void DriverInput::Reset() {
    mode_ = MobileControllerMode::TouchScreenButtons;
    enabled_ = true;
    tiltDeadZone_ = defaultTiltDeadZone;
    tiltSensitivity_ = defaultTiltSensitivity;
    // Controls that are already enabled drop out of the list too and are not read again until they
    // register again, which a DriveButton does in OnEnable.
    Buttons().clear();
    Wheels().clear();
}

} // namespace rs
