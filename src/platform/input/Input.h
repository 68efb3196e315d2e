#pragma once

#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"

#include <cstddef>
#include <string_view>

namespace rs {

// Sticks read -1..1 (x right, y up), triggers 0..1.
enum class GamepadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger };
enum class GamepadButton { A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, DpadUp, DpadDown, DpadLeft, DpadRight };
inline constexpr int gamepadAxisCount = 6;
inline constexpr int gamepadButtonCount = 12;

// The game's view of the player's hands, one snapshot per frame.
//
// Whoever owns the devices (the SDL window, an automation script, a test) queues raw events
// with the Queue* calls; those are the only calls safe from another thread. The frame loop
// calls BeginFrame once at the top of each frame, which forgets the previous frame's
// "went down / went up" flags and movement and then applies every queued event in order.
// Game code then reads a stable state for the whole frame through the accessors.
//
// A key pressed and released between two frames therefore reports GetKeyDown and GetKeyUp
// in that one frame while GetKey is already false: a quick tap is never lost, and nobody
// sees the key as held for a frame the player never held it. A key held with no new events
// stays held across frames.
//
// Coordinates are screen pixels with the origin at the bottom-left and y up; feeders convert
// (SDL reports y down, so the window flips it).
class Input {
public:
    // --- keys ---
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // Any key or pointer button held / gone down this frame, so "press any key" also works
    // with a click or a tap.
    static bool anyKey();
    static bool anyKeyDown();
    // Whether the device has a physical keyboard: true on desktop, the Android port says
    // false. It only informs game code (e.g. which hints to show); queued keys still apply.
    static bool hasKeyboard();
    static void SetHasKeyboard(bool present);

    // --- primary pointer: the mouse, or the first finger on a touch screen ---
    // Buttons 0 (left), 1 (right), 2 (middle); anything else reads false.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 mousePosition(); // z = 0
    static Vector2 pointerDelta();  // movement this frame, pixels

    static int touchCount();
    // Out of range gives a Touch with fingerId -1 and phase Canceled (and a warning).
    static Touch GetTouch(int index);
    static bool touchSupported();
    static void SetTouchSupported(bool supported);
    static constexpr int maxTouches = 10;

    // --- named axes ---
    // "Horizontal" (A/D, Left/Right arrows) and "Vertical" (S/W, Down/Up arrows) read -1..1;
    // GetAxis eases toward the raw value at the axis' sensitivity in units per second
    // (default 3), GetAxisRaw snaps. "Mouse X"/"Mouse Y" and "Mouse X New"/"Mouse Y New" are
    // the pointer movement this frame in pixels times the axis' sensitivity (default 0.1),
    // the same for GetAxis and GetAxisRaw. Unknown names read 0 and warn once per name.
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);
    // Ignored with a warning for an unknown axis or a negative / non-finite value.
    static void SetAxisSensitivity(std::string_view name, float sensitivity);
    static float AxisSensitivity(std::string_view name); // 0 for an unknown axis

    // --- tilt ---
    // Gravity in g in the screen's frame for the current orientation: x to the right of the
    // screen, y up the screen, z out of the screen toward the player. Held landscape and
    // tilted like a steering wheel, x is the steering: left edge down gives x < 0 (steer
    // left), right edge down x > 0. Upright with no roll it reads (0, -1, 0), the default,
    // so a desktop build without a sensor steers straight.
    static Vector3 acceleration();
    static void SetAcceleration(Vector3 gravity); // main thread, takes effect at once

    // --- gamepad (the first one the backend found) ---
    // Axes past a small dead zone are rescaled so they still start at 0 and reach full
    // travel; nothing inside it, so a worn stick resting off-centre does not steer. With no
    // pad connected every axis reads 0 and every button false. Disconnecting releases the
    // held buttons (they report Up that frame) and centres the axes.
    static bool gamepadConnected();
    static float GetGamepadAxis(GamepadAxis axis);
    static bool GetGamepadButton(GamepadButton button);
    static bool GetGamepadButtonDown(GamepadButton button);
    static bool GetGamepadButtonUp(GamepadButton button);
    static constexpr float gamepadStickDeadZone = 0.15f;
    static constexpr float gamepadTriggerDeadZone = 0.05f;

    // --- feed (thread-safe) ---
    // Events with a non-finite coordinate, an invalid key or a negative button are dropped
    // with a warning. The queue is bounded; past the bound events are dropped and BeginFrame
    // reports how many.
    static void QueueKey(KeyCode key, bool down);
    static void QueuePointerButton(int button, bool down, Vector2 position);
    static void QueuePointerMove(Vector2 position);
    // Relative motion for a captured mouse; counts only when movement is not taken from
    // positions (see SetPointerMoveFromPositions).
    static void QueuePointerDelta(Vector2 delta);
    static void QueueTouch(int fingerId, TouchPhase phase, Vector2 position);
    static void QueueAcceleration(Vector3 gravity);
    // Axis and button events while no pad is connected are ignored (a stray report after the
    // pad went away). Non-finite values and out-of-range enum values are dropped with a
    // warning; values past the axis' range are clamped.
    static void QueueGamepadConnected(bool connected);
    static void QueueGamepadAxis(GamepadAxis axis, float value);
    static void QueueGamepadButton(GamepadButton button, bool down);
    static constexpr std::size_t queueCapacity = 4096;

    // --- frame loop (main thread) ---
    static void BeginFrame(float unscaledDeltaTime);
    // Back to a fresh start: no keys, no touches, no queued events, default settings.
    static void Reset();

    // On (the default): pointer movement this frame is the sum of the position changes of
    // the pointer events applied this frame (a finger landing or the very first mouse
    // position do not count as movement, so the camera does not jump). Off: movement is the
    // sum of QueuePointerDelta values, for a captured mouse whose position stands still.
    static void SetPointerMoveFromPositions(bool enabled);
    static bool pointerMoveFromPositions();

    static constexpr float defaultPointerSensitivity = 0.1f;
    static constexpr float defaultKeyAxisSensitivity = 3.0f;
};

} // namespace rs
