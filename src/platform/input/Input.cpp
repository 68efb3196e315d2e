/*
 * Turns raw device events into input state that holds still for a frame. The Queue methods check
 * each event and append it to a list guarded by a mutex, so another thread may call them;
 * everything else belongs to the main thread. BeginFrame must run once per frame before the state
 * is read: it clears the one-frame flags, takes over the queued events, applies them in arrival
 * order and then advances the smoothed axes. The first finger down also drives the pointer and
 * button 0, so code written for a mouse works with touch. The getters only read the shared State
 * returned by S().
 */
#include "platform/input/Input.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace rs {

namespace {

constexpr int buttonCount = 3;
constexpr std::size_t maxWarnedAxisNames = 64;
constexpr std::size_t initialQueueReserve = 256;

enum class EventType : std::uint8_t {
    Key, PointerButton, PointerMove, PointerDelta, Touch, Acceleration, PadConnected, PadAxis, PadButton
};

// One flat record for all event types, each using just some fields. For PadConnected, down means
// connected; for PadAxis and PadButton, index is the axis or button, and x holds the axis value.
struct Event {
    EventType type;
    bool down = false;
    KeyCode key = KeyCode::None;
    int index = 0; // button or finger id
    TouchPhase phase = TouchPhase::Began;
    float x = 0, y = 0, z = 0;
};

// held lasts until the release, while down and up last one frame. A press and release within the
// same frame leave both down and up set with held false, so a quick tap is not lost.
struct Flags {
    bool held = false;
    bool down = false;
    bool up = false;
};

// Unscoped so that values index axisNames and sensitivity directly. The order must match
// axisNames, and axisCount must stay last.
enum AxisId { Horizontal, Vertical, MouseX, MouseY, MouseXNew, MouseYNew, axisCount };

constexpr std::array<std::string_view, axisCount> axisNames = {
    "Horizontal", "Vertical", "Mouse X", "Mouse Y", "Mouse X New", "Mouse Y New"};

// The number means different things: for the key axes it is a speed in units per second, for the
// pointer axes a factor on the movement.
constexpr float DefaultSensitivity(int axis) {
    return axis == Horizontal || axis == Vertical ? Input::defaultKeyAxisSensitivity
                                                  : Input::defaultPointerSensitivity;
}

struct State {
    // Feed side: the only part another thread touches.
    std::mutex queueMutex;
    std::vector<Event> pending;
    std::size_t dropped = 0;

    // Everything below is main-thread only.
    std::vector<Event> applying;
    std::array<Flags, keyCodeCount> keys{};
    std::array<Flags, buttonCount> buttons{};
    Vector2 pointer = Vector2::zero();
    bool pointerKnown = false;
    Vector2 delta = Vector2::zero();
    // Chooses the one source of delta: differences between positions when true, PointerDelta
    // events when false. Using both would count the same movement twice.
    bool moveFromPositions = true;
    std::vector<Touch> touches;
    // The finger that acts as the mouse, or -1 for none.
    int primaryFinger = -1;
    bool hasKeyboard = true;
    bool touchSupported = false;
    Vector3 gravity = Vector3(0.0f, -1.0f, 0.0f);
    bool padConnected = false;
    std::array<float, gamepadAxisCount> padAxes{};   // raw, clamped to range
    std::array<Flags, gamepadButtonCount> padButtons{};
    std::array<float, axisCount> sensitivity{};
    float smoothHorizontal = 0;
    float smoothVertical = 0;
    std::vector<std::string> warnedAxes;
    std::uint64_t frame = 0;
    // Starts at a value the frame counter does not reach in practice, so the first bad GetTouch is
    // reported.
    std::uint64_t touchWarnFrame = ~std::uint64_t{0};
    bool badDeltaWarned = false;

    State() {
        pending.reserve(initialQueueReserve);
        applying.reserve(initialQueueReserve);
        touches.reserve(Input::maxTouches);
        ResetSettings();
    }

    void ResetSettings() {
        for (int a = 0; a < axisCount; ++a) sensitivity[a] = DefaultSensitivity(a);
    }
};

State& S() {
    // Built on first use; the language makes this initialization thread-safe, so a feed thread may
    // be the first to get here.
    static State state;
    return state;
}

bool Finite(float v) { return std::isfinite(v); }
bool Finite(Vector2 v) { return Finite(v.x) && Finite(v.y); }

int AxisIndex(std::string_view name) {
    for (int a = 0; a < axisCount; ++a) {
        if (axisNames[a] == name) return a;
    }
    return -1;
}

// Logs each unknown name once. When the list is full, further new names read 0 silently.
void WarnUnknownAxis(std::string_view name) {
    State& s = S();
    for (const std::string& warned : s.warnedAxes) {
        if (warned == name) return;
    }
    // Bounded so a script asking for endless made-up names cannot grow this without limit.
    if (s.warnedAxes.size() >= maxWarnedAxisNames) return;
    s.warnedAxes.emplace_back(name);
    Log::Warning("Input: unknown axis \"", name, "\" reads 0");
}

void Push(const Event& e) {
    State& s = S();
    std::lock_guard lock(s.queueMutex);
    // When the queue is full the new event is lost and the older ones stay. It is only counted
    // here; BeginFrame reports the total in one line instead of one per event.
    if (s.pending.size() >= Input::queueCapacity) {
        ++s.dropped;
        return;
    }
    s.pending.push_back(e);
}

void ApplyPress(Flags& f, bool down) {
    // A repeat of the current state (key auto-repeat, a lost release) changes nothing, so
    // GetKeyDown fires once per real press.
    if (down && !f.held) {
        f.held = true;
        f.down = true;
    } else if (!down && f.held) {
        f.held = false;
        f.up = true;
    }
}

// Movement adds up over all events of a frame: going from (100, 50) to (110, 45) adds (10, -5).
// The first known position adds nothing, as there is no earlier one to measure from.
void MovePointer(Vector2 to, bool countsAsMove) {
    State& s = S();
    if (countsAsMove && s.pointerKnown && s.moveFromPositions) s.delta = s.delta + (to - s.pointer);
    s.pointer = to;
    s.pointerKnown = true;
}

Touch* FindTouch(int fingerId) {
    for (Touch& t : S().touches) {
        if (t.fingerId == fingerId) return &t;
    }
    return nullptr;
}

void TouchBegan(int fingerId, Vector2 pos) {
    State& s = S();
    Touch* t = FindTouch(fingerId);
    // A finger that is still listed, even one that ended earlier this frame, reuses its entry, so
    // an id is listed only once.
    if (!t) {
        if (static_cast<int>(s.touches.size()) >= Input::maxTouches) {
            Log::Warning("Input: more than ", Input::maxTouches, " touches, finger ", fingerId,
                         " ignored");
            return;
        }
        s.touches.push_back(Touch{});
        t = &s.touches.back();
        t->fingerId = fingerId;
    }
    t->position = pos;
    t->deltaPosition = Vector2::zero();
    t->phase = TouchPhase::Began;

    if (s.primaryFinger == fingerId) {
        // Began again without an end in between: the finger is still down, only follow it.
        MovePointer(pos, false);
    } else if (s.primaryFinger < 0) {
        s.primaryFinger = fingerId;
        MovePointer(pos, false); // landing somewhere is not a drag
        ApplyPress(s.buttons[0], true);
    }
}

// Apart from start and end, the phase sent by the backend is not used: Moved and Stationary follow
// from the positions.
void ApplyTouch(int fingerId, TouchPhase phase, Vector2 pos) {
    State& s = S();
    if (phase == TouchPhase::Began) {
        TouchBegan(fingerId, pos);
        return;
    }
    Touch* t = FindTouch(fingerId);
    const bool ended = phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
    if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) {
        // A move for a finger we never saw land (the backend dropped its start): treat it as
        // landing now. An end for one we do not track has nothing left to do.
        if (!ended) TouchBegan(fingerId, pos);
        return;
    }
    const Vector2 step = pos - t->position;
    // Sums all steps of the frame: positions 100, 104 and 110 give a delta of 10, not just the
    // last 6.
    t->deltaPosition = t->deltaPosition + step;
    t->position = pos;
    if (ended) {
        t->phase = phase;
    } else if (t->phase != TouchPhase::Began && (step.x != 0.0f || step.y != 0.0f)) {
        t->phase = TouchPhase::Moved;
    }

    if (fingerId == s.primaryFinger) {
        // The pointer moves before the release, so the frame that reports button 0 up also shows
        // where the finger was lifted.
        MovePointer(pos, true);
        if (ended) {
            ApplyPress(s.buttons[0], false);
            s.primaryFinger = -1;
        }
    }
}

// The touch, pad axis and pad button numbers were checked by the Queue methods. The upper limit
// for mouse buttons is checked here, because the position of such an event counts even when its
// button does not.
void Apply(const Event& e) {
    State& s = S();
    switch (e.type) {
    case EventType::Key: ApplyPress(s.keys[static_cast<int>(e.key)], e.down); break;
    case EventType::PointerButton:
        MovePointer(Vector2(e.x, e.y), true);
        // Extra buttons (back/forward) exist on some mice; the game has no use for them.
        if (e.index < buttonCount) ApplyPress(s.buttons[e.index], e.down);
        break;
    case EventType::PointerMove: MovePointer(Vector2(e.x, e.y), true); break;
    case EventType::PointerDelta:
        if (!s.moveFromPositions) s.delta = s.delta + Vector2(e.x, e.y);
        break;
    case EventType::Touch: ApplyTouch(e.index, e.phase, Vector2(e.x, e.y)); break;
    case EventType::Acceleration: s.gravity = Vector3(e.x, e.y, e.z); break;
    case EventType::PadConnected:
        if (!e.down) {
            // Releases held buttons through ApplyPress, so each reports up for one frame instead
            // of staying held after the pad is gone.
            for (Flags& f : s.padButtons) ApplyPress(f, false);
            s.padAxes.fill(0.0f);
        }
        s.padConnected = e.down;
        break;
    case EventType::PadAxis:
        // Values arriving while no pad is connected are ignored, so the connect event has to come
        // first in the queue.
        if (s.padConnected) s.padAxes[static_cast<std::size_t>(e.index)] = e.x;
        break;
    case EventType::PadButton:
        if (s.padConnected) ApplyPress(s.padButtons[static_cast<std::size_t>(e.index)], e.down);
        break;
    }
}

// Both directions together cancel to 0, and two keys for the same direction still count as 1.
float KeyAxis(KeyCode negA, KeyCode negB, KeyCode posA, KeyCode posB) {
    const auto& k = S().keys;
    const bool neg = k[static_cast<int>(negA)].held || k[static_cast<int>(negB)].held;
    const bool pos = k[static_cast<int>(posA)].held || k[static_cast<int>(posB)].held;
    return (pos ? 1.0f : 0.0f) - (neg ? 1.0f : 0.0f);
}

float RawAxis(int axis) {
    State& s = S();
    switch (axis) {
    case Horizontal: return KeyAxis(KeyCode::A, KeyCode::LeftArrow, KeyCode::D, KeyCode::RightArrow);
    case Vertical: return KeyAxis(KeyCode::S, KeyCode::DownArrow, KeyCode::W, KeyCode::UpArrow);
    case MouseX:
    // The plain and the "New" pointer axes read the same delta, but each has its own sensitivity.
    case MouseXNew: return s.delta.x * s.sensitivity[axis];
    case MouseY:
    case MouseYNew: return s.delta.y * s.sensitivity[axis];
    default: return 0.0f;
    }
}

// Never overshoots: from 0 towards 1 with a step of 0.3 the values are 0.3, 0.6, 0.9 and then
// exactly 1.
float MoveToward(float current, float target, float maxStep) {
    if (std::fabs(target - current) <= maxStep) return target;
    return current + (target > current ? maxStep : -maxStep);
}

// Null for keys that cannot be pressed, which the getters turn into false instead of indexing
// outside the array.
const Flags* KeyFlags(KeyCode key) {
    if (!IsPressableKey(key)) return nullptr;
    return &S().keys[static_cast<int>(key)];
}

// Triggers travel in one direction only, from 0 to 1, and have a dead zone of their own.
bool IsTrigger(int axis) {
    return axis == static_cast<int>(GamepadAxis::LeftTrigger) || axis == static_cast<int>(GamepadAxis::RightTrigger);
}

// Inside the dead zone reads 0; past it the rest of the travel is stretched back to 0..1, so
// the axis has no jump at the edge of the zone.
float ApplyDeadZone(float raw, float deadZone) {
    const float magnitude = std::fabs(raw);
    if (magnitude <= deadZone) return 0.0f;
    // With a dead zone of 0.2, a raw 0.6 becomes 0.4 / 0.8 = 0.5, and -0.6 becomes -0.5. The zone
    // must be below 1 for the division to work.
    const float scaled = std::min((magnitude - deadZone) / (1.0f - deadZone), 1.0f);
    return raw < 0.0f ? -scaled : scaled;
}

const Flags* PadButtonFlags(GamepadButton button) {
    const int b = static_cast<int>(button);
    if (b < 0 || b >= gamepadButtonCount) return nullptr;
    return &S().padButtons[static_cast<std::size_t>(b)];
}

const Flags* ButtonFlags(int button) {
    if (button < 0 || button >= buttonCount) return nullptr;
    return &S().buttons[button];
}

} // namespace

// --- keys ---

bool Input::GetKey(KeyCode key) {
    const Flags* f = KeyFlags(key);
    return f && f->held;
}

// True for the whole frame in which the press was applied, however often it is asked.
bool Input::GetKeyDown(KeyCode key) {
    const Flags* f = KeyFlags(key);
    return f && f->down;
}

bool Input::GetKeyUp(KeyCode key) {
    const Flags* f = KeyFlags(key);
    return f && f->up;
}

// Includes the mouse buttons, and so the primary finger through button 0, but not the gamepad
// buttons.
bool Input::anyKey() {
    const State& s = S();
    for (const Flags& f : s.keys) {
        if (f.held) return true;
    }
    for (const Flags& f : s.buttons) {
        if (f.held) return true;
    }
    return false;
}

bool Input::anyKeyDown() {
    const State& s = S();
    for (const Flags& f : s.keys) {
        if (f.down) return true;
    }
    for (const Flags& f : s.buttons) {
        if (f.down) return true;
    }
    return false;
}

// Only a stored flag: key events are applied whatever it says.
bool Input::hasKeyboard() { return S().hasKeyboard; }
void Input::SetHasKeyboard(bool present) { S().hasKeyboard = present; }

// --- pointer and touches ---

bool Input::GetMouseButton(int button) {
    // Button 0 also follows the primary finger, so touch answers here as well.
    const Flags* f = ButtonFlags(button);
    return f && f->held;
}

bool Input::GetMouseButtonDown(int button) {
    const Flags* f = ButtonFlags(button);
    return f && f->down;
}

bool Input::GetMouseButtonUp(int button) {
    const Flags* f = ButtonFlags(button);
    return f && f->up;
}

Vector3 Input::mousePosition() {
    const State& s = S();
    return Vector3(s.pointer.x, s.pointer.y, 0.0f);
}

Vector2 Input::pointerDelta() { return S().delta; }

// Includes touches that ended this frame; they are removed at the start of the next one.
int Input::touchCount() { return static_cast<int>(S().touches.size()); }

Touch Input::GetTouch(int index) {
    State& s = S();
    if (index < 0 || index >= static_cast<int>(s.touches.size())) {
        // Once a frame at most: a loop reading past the end every frame would flood the log.
        if (s.touchWarnFrame != s.frame) {
            s.touchWarnFrame = s.frame;
            Log::Warning("Input: GetTouch(", index, ") out of range, ", s.touches.size(),
                         " touches");
        }
        // A bad index gives a default Touch, so callers do not have to handle a failure.
        return Touch{};
    }
    return s.touches[static_cast<std::size_t>(index)];
}

// Informs callers only; queued touches are processed even when it is false.
bool Input::touchSupported() { return S().touchSupported; }
void Input::SetTouchSupported(bool supported) { S().touchSupported = supported; }

// --- axes ---

float Input::GetAxis(std::string_view name) {
    const int axis = AxisIndex(name);
    if (axis < 0) {
        WarnUnknownAxis(name);
        return 0.0f;
    }
    // The smoothed values change only in BeginFrame, so repeated calls in one frame agree. The
    // pointer axes are not smoothed and return the same as GetAxisRaw.
    if (axis == Horizontal) return S().smoothHorizontal;
    if (axis == Vertical) return S().smoothVertical;
    return RawAxis(axis);
}

float Input::GetAxisRaw(std::string_view name) {
    const int axis = AxisIndex(name);
    if (axis < 0) {
        WarnUnknownAxis(name);
        return 0.0f;
    }
    return RawAxis(axis);
}

void Input::SetAxisSensitivity(std::string_view name, float sensitivity) {
    const int axis = AxisIndex(name);
    if (axis < 0) {
        Log::Warning("Input: cannot set sensitivity of unknown axis \"", name, "\"");
        return;
    }
    // Zero is accepted: a pointer axis then reads 0, while a key axis stops moving from its
    // current smoothed value.
    if (!Finite(sensitivity) || sensitivity < 0.0f) {
        Log::Warning("Input: sensitivity ", sensitivity, " for axis \"", name,
                     "\" rejected, keeping ", S().sensitivity[axis]);
        return;
    }
    S().sensitivity[axis] = sensitivity;
}

// An unknown name gives 0 without a warning, unlike the other axis methods.
float Input::AxisSensitivity(std::string_view name) {
    const int axis = AxisIndex(name);
    return axis < 0 ? 0.0f : S().sensitivity[axis];
}

// --- tilt ---

Vector3 Input::acceleration() { return S().gravity; }

// Takes effect at once and bypasses the queue, so it belongs on the main thread; other threads use
// QueueAcceleration. An event still queued replaces this value in the next BeginFrame.
void Input::SetAcceleration(Vector3 gravity) {
    if (!Finite(gravity.x) || !Finite(gravity.y) || !Finite(gravity.z)) {
        Log::Warning("Input: non-finite acceleration ignored");
        return;
    }
    S().gravity = gravity;
}

// --- gamepad ---

bool Input::gamepadConnected() { return S().padConnected; }

float Input::GetGamepadAxis(GamepadAxis axis) {
    const int a = static_cast<int>(axis);
    if (a < 0 || a >= gamepadAxisCount) return 0.0f;
    const float raw = S().padAxes[static_cast<std::size_t>(a)];
    // The dead zone is applied on reading; the stored value stays raw.
    return ApplyDeadZone(raw, IsTrigger(a) ? gamepadTriggerDeadZone : gamepadStickDeadZone);
}

bool Input::GetGamepadButton(GamepadButton button) {
    const Flags* f = PadButtonFlags(button);
    return f && f->held;
}

bool Input::GetGamepadButtonDown(GamepadButton button) {
    const Flags* f = PadButtonFlags(button);
    return f && f->down;
}

bool Input::GetGamepadButtonUp(GamepadButton button) {
    const Flags* f = PadButtonFlags(button);
    return f && f->up;
}

// --- feed ---

void Input::QueueKey(KeyCode key, bool down) {
    // Checked before queuing because Apply uses the key as an array index without a further test.
    if (!IsPressableKey(key)) {
        Log::Warning("Input: key event for invalid key ", static_cast<int>(key), " dropped");
        return;
    }
    Event e{EventType::Key};
    e.key = key;
    e.down = down;
    Push(e);
}

void Input::QueuePointerButton(int button, bool down, Vector2 position) {
    // One NaN position would stay in the pointer and spread into the delta, so it is stopped here.
    // Button numbers above the known ones pass, since their position is still used.
    if (button < 0 || !Finite(position)) {
        Log::Warning("Input: bad pointer button event (button ", button, ") dropped");
        return;
    }
    Event e{EventType::PointerButton};
    e.index = button;
    e.down = down;
    e.x = position.x;
    e.y = position.y;
    Push(e);
}

void Input::QueuePointerMove(Vector2 position) {
    if (!Finite(position)) {
        Log::Warning("Input: non-finite pointer position dropped");
        return;
    }
    Event e{EventType::PointerMove};
    e.x = position.x;
    e.y = position.y;
    Push(e);
}

// Has an effect only while moveFromPositions is off at the time the event is applied; otherwise
// Apply skips it.
void Input::QueuePointerDelta(Vector2 delta) {
    if (!Finite(delta)) {
        Log::Warning("Input: non-finite pointer delta dropped");
        return;
    }
    Event e{EventType::PointerDelta};
    e.x = delta.x;
    e.y = delta.y;
    Push(e);
}

void Input::QueueTouch(int fingerId, TouchPhase phase, Vector2 position) {
    const int p = static_cast<int>(phase);
    // The phase is compared as a number, because a cast from backend data can give an enum a value
    // outside its named range.
    if (fingerId < 0 || p < 0 || p > static_cast<int>(TouchPhase::Canceled) || !Finite(position)) {
        Log::Warning("Input: bad touch event (finger ", fingerId, ", phase ", p, ") dropped");
        return;
    }
    Event e{EventType::Touch};
    e.index = fingerId;
    e.phase = phase;
    e.x = position.x;
    e.y = position.y;
    Push(e);
}

void Input::QueueAcceleration(Vector3 gravity) {
    if (!Finite(gravity.x) || !Finite(gravity.y) || !Finite(gravity.z)) {
        Log::Warning("Input: non-finite acceleration dropped");
        return;
    }
    Event e{EventType::Acceleration};
    e.x = gravity.x;
    e.y = gravity.y;
    e.z = gravity.z;
    Push(e);
}

// Goes through the queue like the rest, so it keeps its order relative to the axis and button
// events around it.
void Input::QueueGamepadConnected(bool connected) {
    Event e{EventType::PadConnected};
    e.down = connected;
    Push(e);
}

void Input::QueueGamepadAxis(GamepadAxis axis, float value) {
    const int a = static_cast<int>(axis);
    if (a < 0 || a >= gamepadAxisCount || !Finite(value)) {
        Log::Warning("Input: bad gamepad axis event (axis ", a, ") dropped");
        return;
    }
    Event e{EventType::PadAxis};
    e.index = a;
    // Triggers are limited to 0..1 and the other axes to -1..1: -0.2 becomes 0 for a trigger, and
    // -1.3 becomes -1 for a stick. NaN must be rejected before this, since clamp would not catch
    // it.
    e.x = std::clamp(value, IsTrigger(a) ? 0.0f : -1.0f, 1.0f);
    Push(e);
}

void Input::QueueGamepadButton(GamepadButton button, bool down) {
    const int b = static_cast<int>(button);
    if (b < 0 || b >= gamepadButtonCount) {
        Log::Warning("Input: gamepad event for invalid button ", b, " dropped");
        return;
    }
    Event e{EventType::PadButton};
    e.index = b;
    e.down = down;
    Push(e);
}

// --- frame loop ---

void Input::BeginFrame(float unscaledDeltaTime) {
    State& s = S();
    ++s.frame;

    // Last frame's edges and movement go before the new events are applied; in the other order
    // this frame's presses would be wiped before anyone read them.
    for (Flags& f : s.keys) f.down = f.up = false;
    for (Flags& f : s.buttons) f.down = f.up = false;
    for (Flags& f : s.padButtons) f.down = f.up = false;
    s.delta = Vector2::zero();

    // Touches that ended last frame have had their frame; the rest stand still until an
    // event says otherwise.
    std::erase_if(s.touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    // Began lasts one frame too: a finger that is still down turns Stationary here and becomes
    // Moved only if an event changes its position.
    for (Touch& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2::zero();
    }

    std::size_t dropped = 0;
    {
        // Swap rather than copy: both vectors keep their capacity, so no allocation per frame.
        std::lock_guard lock(s.queueMutex);
        s.applying.swap(s.pending);
        dropped = s.dropped;
        s.dropped = 0;
    }
    if (dropped > 0) Log::Warning("Input: event queue full, ", dropped, " events dropped");
    // Runs after the lock is released, so a feeding thread waits only for the swap. Events it
    // queues meanwhile belong to the next frame.
    for (const Event& e : s.applying) Apply(e);
    s.applying.clear();

    float dt = unscaledDeltaTime;
    // A NaN here would stay in the smoothed axes for good, and a negative step would push them
    // away from their target. With 0 they usually just hold still for the frame; the warning comes
    // once until Reset.
    if (!Finite(dt) || dt < 0.0f) {
        if (!s.badDeltaWarned) {
            s.badDeltaWarned = true;
            Log::Warning("Input: bad frame delta time ", unscaledDeltaTime, ", using 0");
        }
        dt = 0.0f;
    }
    // Runs after the events, so a key pressed this frame already counts. With a sensitivity of 3
    // and a frame of 0.1 seconds the axis moves by 0.3. Releasing the key brings it back to 0 at
    // the same speed.
    s.smoothHorizontal =
        MoveToward(s.smoothHorizontal, RawAxis(Horizontal), s.sensitivity[Horizontal] * dt);
    s.smoothVertical =
        MoveToward(s.smoothVertical, RawAxis(Vertical), s.sensitivity[Vertical] * dt);
}

// Returns to the starting state without reporting releases: held keys are cleared with no up flag.
// The frame counter keeps running.
void Input::Reset() {
    State& s = S();
    {
        // Only the queue is shared with feeding threads, so only this part needs the lock. Events
        // queued after it count as new input.
        std::lock_guard lock(s.queueMutex);
        s.pending.clear();
        s.dropped = 0;
    }
    s.applying.clear();
    s.keys.fill(Flags{});
    s.buttons.fill(Flags{});
    s.pointer = Vector2::zero();
    s.pointerKnown = false;
    s.delta = Vector2::zero();
    s.moveFromPositions = true;
    s.touches.clear();
    s.primaryFinger = -1;
    s.hasKeyboard = true;
    s.touchSupported = false;
    s.gravity = Vector3(0.0f, -1.0f, 0.0f);
    s.padConnected = false;
    s.padAxes.fill(0.0f);
    s.padButtons.fill(Flags{});
    s.ResetSettings();
    s.smoothHorizontal = 0;
    s.smoothVertical = 0;
    s.warnedAxes.clear();
    s.touchWarnFrame = ~std::uint64_t{0};
    s.badDeltaWarned = false;
}

// Affects events applied from now on; movement already summed for this frame stays.
void Input::SetPointerMoveFromPositions(bool enabled) { S().moveFromPositions = enabled; }
bool Input::pointerMoveFromPositions() { return S().moveFromPositions; }

} // namespace rs
