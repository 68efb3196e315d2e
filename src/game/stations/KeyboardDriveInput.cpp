/*
 * Polls the keyboard each frame and copies key changes onto the pressed flags of the on-screen
 * buttons. A flag is written only on a frame where one of its keys goes down or up, so a touch on
 * the button is left alone in between.
 */
#include "game/stations/KeyboardDriveInput.h"

#include "platform/core/FieldVisitor.h"
#include "platform/input/Input.h"

namespace rs {

namespace {

void Mirror(const Ref<DriveButton>& button, KeyCode a, KeyCode b) {
    DriveButton* target = button.get();
    if (!target) return;
    // Down is tested first, so swapping W for UpArrow within one frame keeps the button pressed.
    if (Input::GetKeyDown(a) || Input::GetKeyDown(b)) {
        target->pressed = true;
    } else if (Input::GetKeyUp(a) || Input::GetKeyUp(b)) {
        target->pressed = false;
    }
}

} // namespace

void KeyboardDriveInput::Update() {
    if (!Input::hasKeyboard()) return;
    Mirror(raceButton, KeyCode::W, KeyCode::UpArrow);
    Mirror(brakeButton, KeyCode::S, KeyCode::DownArrow);
    Mirror(leftButton, KeyCode::A, KeyCode::LeftArrow);
    Mirror(rightButton, KeyCode::D, KeyCode::RightArrow);
    // Mirror takes two keys and nitro has one, so F fills both places.
    Mirror(nitroButton, KeyCode::F, KeyCode::F);
}

void KeyboardDriveInput::Reflect(FieldVisitor& visitor) {
    Behaviour::Reflect(visitor);
    visitor.Field("raceButton", raceButton);
    visitor.Field("brakeButton", brakeButton);
    visitor.Field("leftButton", leftButton);
    visitor.Field("rightButton", rightButton);
    visitor.Field("nitroButton", nitroButton);
}

} // namespace rs
