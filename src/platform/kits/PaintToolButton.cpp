/*
 * Ties the locked state to the component's enabled flag and shows it through the first child; a
 * click reaches onSelect only when the button is unlocked and active.
 */
#include "platform/kits/PaintToolButton.h"

#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace rs {

GameObject* PaintToolButton::lockMark() const {
    Transform* t = transform();
    return t && t->childCount() > 0 ? t->GetChild(0)->gameObject() : nullptr;
}

void PaintToolButton::Lock() {
    SetEnabled(false);
    if (GameObject* mark = lockMark()) mark->SetActive(true);
}

void PaintToolButton::Unlock() {
    SetEnabled(true);
    if (GameObject* mark = lockMark()) mark->SetActive(false);
}

void PaintToolButton::Click() {
    // A button hidden by an inactive parent is refused here too.
    if (locked() || !gameObject()->activeInHierarchy()) {
        Log::Info("PaintToolButton: '", gameObject()->name(), "' is locked");
        return;
    }
    onSelect.Invoke();
}

} // namespace rs
