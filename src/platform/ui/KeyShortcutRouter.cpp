/*
 * Reads keys and pad buttons once a frame and turns them into at most one click attempt on a
 * focused button, or a search through the marked ones. The focus is updated first, so Enter acts
 * on what an arrow or the pointer changed in the same frame. Submit goes to the focused button
 * while the ring is shown and otherwise to Press; cancel goes to Press regardless of the focus.
 */
#include "platform/ui/KeyShortcutRouter.h"

#include <algorithm>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObjectImpl.h"
#include "platform/input/Input.h"
#include "platform/ui/ClickAsPlayer.h"

namespace rs {

namespace {

// Gives one direction at most: Up and Left going down in the same frame count as Up.
FocusMove MoveAsked() {
    auto pressed = [](KeyCode key, GamepadButton pad) {
        return Input::GetKeyDown(key) || Input::GetGamepadButtonDown(pad);
    };
    if (pressed(KeyCode::UpArrow, GamepadButton::DpadUp)) return FocusMove::Up;
    if (pressed(KeyCode::DownArrow, GamepadButton::DpadDown)) return FocusMove::Down;
    if (pressed(KeyCode::LeftArrow, GamepadButton::DpadLeft)) return FocusMove::Left;
    if (pressed(KeyCode::RightArrow, GamepadButton::DpadRight)) return FocusMove::Right;
    return FocusMove::None;
}

} // namespace

void KeyShortcutRouter::Update() {
    focus_.Update(MoveAsked(), Input::GetMouseButtonDown(0));
    const bool submit = Input::GetKeyDown(KeyCode::Return) || Input::GetGamepadButtonDown(GamepadButton::A);
    const bool cancel = Input::GetKeyDown(KeyCode::Escape) || Input::GetGamepadButtonDown(GamepadButton::B) ||
                        Input::GetGamepadButtonDown(GamepadButton::Start);
    if (submit) {
        // If the focused button refuses the click, the marked default is not tried in its place.
        if (GameObject* focused = focus_.shown()) ClickAsPlayer(*focused);
        else Press(KeyRole::Submit);
    }
    // Both at once is a fumble; the way back wins only when nothing was submitted.
    else if (cancel) Press(KeyRole::Cancel);
}

std::string KeyShortcutRouter::Press(KeyRole role) {
    std::vector<KeyShortcut*> marked;
    for (KeyShortcut* k : FindObjectsOfType<KeyShortcut>()) {
        if (k->role == role && k->isActiveAndEnabled()) marked.push_back(k);
    }
    // Highest priority first; among equals the later one, which sits on top of the earlier.
    std::reverse(marked.begin(), marked.end());
    // The sort must be stable to keep the reversed order among equals: A0, B5, C5 is reversed to
    // C5, B5, A0 and stays that way.
    std::stable_sort(marked.begin(), marked.end(), [](const KeyShortcut* a, const KeyShortcut* b) {
        return a->priority > b->priority;
    });
    for (KeyShortcut* k : marked) {
        GameObject* object = k->gameObject();
        // An empty answer means that the click went through. A refused button is passed over for
        // the next in order.
        if (ClickAsPlayer(*object).empty()) return object->Path();
    }
    return {};
}

void KeyShortcutRouter::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v.ReadOnly("focused", focus_.focusedPath());
}

void KeyShortcutRouter::ReflectState(FieldVisitor& v) { v.ReadOnly("focused", focus_.focusedPath()); }

} // namespace rs
