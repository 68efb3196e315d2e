#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace rs {

// The view cameras' hold on the painting kit, through the two small interfaces of
// platform/kits/PaintLock.h: paint tools say whether a stroke is under way, screen painters
// can be switched off. Lists hold plain component references so a destroyed tool just drops
// out.
class PaintLockSet {
public:
    using List = std::vector<Ref<Component>>;

    // For each paint tool, the component on its object that can switch painting off.
    static List ScreenPaintersOf(const List& paintTools);
    static bool AnyStrokeInProgress(const List& paintTools);
    static void SetCanPaint(const List& screenPainters, bool canPaint);
};

} // namespace rs
