/*
 * Collects the components that can switch painting off, switches them together, and asks the paint
 * tools whether a stroke is running. SetCanPaint expects the list that ScreenPaintersOf returns,
 * while AnyStrokeInProgress takes the tools themselves. Empty references and components without
 * the needed interface are passed over.
 */
#include "game/stations/PaintLockSet.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/kits/PaintLock.h"

namespace rs {

PaintLockSet::List PaintLockSet::ScreenPaintersOf(const List& paintTools) {
    List painters;
    for (const Ref<Component>& ref : paintTools) {
        Component* tool = ref.get();
        if (!tool) continue;
        Component* found = nullptr;
        // The first match on the object is taken; further switches beside it are not collected.
        for (const auto& c : tool->gameObject()->components()) {
            if (dynamic_cast<CanPaintSwitch*>(c.get())) {
                found = c.get();
                break;
            }
        }
        if (!found) {
            Log::Warning("Paint tool on '", tool->name(), "' has no screen painter beside it");
            continue;
        }
        // Several tools on one object find the same painter, which is listed once.
        const bool known = std::any_of(painters.begin(), painters.end(),
                                       [found](const Ref<Component>& p) { return p.get() == found; });
        if (!known) painters.emplace_back(found);
    }
    return painters;
}

bool PaintLockSet::AnyStrokeInProgress(const List& paintTools) {
    for (const Ref<Component>& ref : paintTools) {
        // dynamic_cast turns a null pointer into null, so a destroyed tool needs no check of its
        // own.
        if (auto* source = dynamic_cast<StrokeSource*>(ref.get()); source && source->strokeInProgress()) return true;
    }
    return false;
}

void PaintLockSet::SetCanPaint(const List& screenPainters, bool canPaint) {
    for (const Ref<Component>& ref : screenPainters) {
        if (auto* painter = dynamic_cast<CanPaintSwitch*>(ref.get())) painter->SetCanPaint(canPaint);
    }
}

} // namespace rs
