#include "platform/ui/KeyShortcutRouter.h"

#include <algorithm>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/GameObjectImpl.h"
#include "platform/input/Input.h"
#include "platform/ui/ClickAsPlayer.h"

namespace rs {

void KeyShortcutRouter::Update() {
    const bool submit = Input::GetKeyDown(KeyCode::Return) || Input::GetGamepadButtonDown(GamepadButton::A);
    const bool cancel = Input::GetKeyDown(KeyCode::Escape) || Input::GetGamepadButtonDown(GamepadButton::B) ||
                        Input::GetGamepadButtonDown(GamepadButton::Start);
    if (submit) Press(KeyRole::Submit);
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
    std::stable_sort(marked.begin(), marked.end(), [](const KeyShortcut* a, const KeyShortcut* b) {
        return a->priority > b->priority;
    });
    for (KeyShortcut* k : marked) {
        GameObject* object = k->gameObject();
        if (ClickAsPlayer(*object).empty()) return object->Path();
    }
    return {};
}

} // namespace rs
