#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector2.h"
#include "platform/ui/PointerState.h"

namespace rs {

class GameObject;
class PointerHandler;

// Takes the player's primary pointer (the mouse or the first finger) to the widgets. One per
// scene is enough; extra ones stay idle. Every frame it lays out the canvases and then:
//  - pointer down: the top-most shown raycast target under the pointer is hit (higher
//    canvas sortingOrder first, then later siblings over earlier ones, children over parents);
//    the nearest enabled press handler at or above it is pressed;
//  - pointer up over the same handler: it is clicked (a button runs onClick if interactable;
//    one that is not still took the press, so nothing under it is clicked);
//  - a move past dragThreshold hands the press to the nearest drag handler (scroll area, drag
//    area, slider); a press another widget starts dragging never clicks.
// The static calls are also how tools click as a player, through exactly the same steps.
class UIEventSystem final : public Behaviour {
public:
    static constexpr float dragThreshold = 5.0f;   // pixels

    // The object whose widget takes the pointer at `position`, or nullptr. Uses the latest
    // layout (redone first if a widget was destroyed since).
    static GameObject* Raycast(Vector2 position);
    // Whether an object's widget takes the pointer: an enabled graphic with raycastTarget, or,
    // for a widget without any graphic, an enabled pointer handler.
    static bool IsRaycastTarget(const GameObject& object);
    // The nearest enabled behaviour at or above `hit` that takes presses (or drags).
    static Behaviour* PressHandlerFor(GameObject* hit);
    static Behaviour* DragHandlerFor(GameObject* hit);

    static void PointerDown(PointerState& state, Vector2 position);
    static void PointerMove(PointerState& state, Vector2 position);
    static void PointerUp(PointerState& state, Vector2 position);
    // Lets go without clicking (the pointer vanished, the system is going away).
    static void PointerCancel(PointerState& state);

    // Reads Input for this frame and drives the primary pointer.
    static void ProcessInput();
    static PointerState& primary() { return primary_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    static inline PointerState primary_;
    static inline Ref<UIEventSystem> current_;
};

} // namespace rs
