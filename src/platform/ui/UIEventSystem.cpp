/*
 * Turns the primary pointer's input into calls on widget handlers. Update lays out the canvases
 * and lets ProcessInput choose between down, move, up and cancel; each of these works on a
 * PointerState that remembers the pressed and draggable behaviours between frames. Raycast finds
 * the object under the pointer, and FindHandler climbs from it to the behaviour that answers.
 * Handlers may destroy widgets or start a new press, so state is updated before they are called
 * and references are read again afterwards.
 */
#include "platform/ui/UIEventSystem.h"

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UIRect.h"

namespace rs {

namespace {

PointerHandler* HandlerOf(Behaviour* b) { return b ? dynamic_cast<PointerHandler*>(b) : nullptr; }

// Climbs from the hit object through its parents, so a press on a button's label reaches the
// button. A disabled handler is passed over and the search goes on upwards.
Behaviour* FindHandler(GameObject* hit, bool drag) {
    for (Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent()) {
        for (const auto& c : t->gameObject()->components()) {
            auto* h = dynamic_cast<PointerHandler*>(c.get());
            if (!h || !(drag ? h->HandlesDrag() : h->HandlesPress())) continue;
            auto* b = dynamic_cast<Behaviour*>(c.get());
            if (b && b->enabled()) return b;
        }
    }
    return nullptr;
}

PointerEvent MakeEvent(const PointerState& s, Vector2 position, Vector2 delta) {
    return {position, s.pressPosition, delta};
}

} // namespace

bool UIEventSystem::IsRaycastTarget(const GameObject& object) {
    bool hasGraphic = false;
    bool hasHandler = false;
    for (const auto& c : object.components()) {
        if (auto* g = dynamic_cast<Graphic*>(c.get())) {
            if (g->enabled() && g->raycastTarget) return true;
            hasGraphic = true;
        } else if (dynamic_cast<PointerHandler*>(c.get())) {
            auto* b = dynamic_cast<Behaviour*>(c.get());
            hasHandler = hasHandler || (b && b->enabled());
        }
    }
    // A handler counts by itself only on an object with no graphic at all. With a graphic that is
    // disabled or has raycastTarget off, the object is not hit, though a hit on a child can still
    // climb to its handler.
    return !hasGraphic && hasHandler;
}

GameObject* UIEventSystem::Raycast(Vector2 position) {
    if (Canvas::stale()) Canvas::LayoutAll();
    for (Canvas* canvas : Canvas::sorted()) {
        const auto& rects = canvas->drawOrder();
        // Walks the draw order backwards, so what is drawn last, on top, is tested first.
        for (std::size_t i = rects.size(); i-- > 0;) {
            UIRect* r = rects[i];
            if (!r->screenRect().Contains(position)) continue;
            GameObject* o = r->gameObject();
            // Hidden since the layout pass (by an earlier click this frame): not there any more.
            if (!o->activeInHierarchy() || o->destroyRequested()) continue;
            if (IsRaycastTarget(*o)) return o;
        }
    }
    return nullptr;
}

Behaviour* UIEventSystem::PressHandlerFor(GameObject* hit) { return FindHandler(hit, false); }
Behaviour* UIEventSystem::DragHandlerFor(GameObject* hit) { return FindHandler(hit, true); }

void UIEventSystem::PointerDown(PointerState& s, Vector2 position) {
    // A second down without an up releases the old press first, so its handler still gets its
    // OnPointerUp.
    if (s.down) PointerCancel(s);
    s = PointerState{};
    s.down = true;
    s.pressPosition = s.lastPosition = position;
    GameObject* hit = Raycast(position);
    if (!hit) return;
    Behaviour* press = PressHandlerFor(hit);
    s.press = press;
    s.drag = DragHandlerFor(hit);
    if (PointerHandler* h = HandlerOf(press)) h->OnPointerDown(MakeEvent(s, position, {}));
}

void UIEventSystem::PointerMove(PointerState& s, Vector2 position) {
    if (!s.down || position == s.lastPosition) return;
    Vector2 delta = position - s.lastPosition;
    s.lastPosition = position;
    Behaviour* drag = s.drag.get();
    // Press at x = 100 and move to 103: 3 pixels, no drag yet. Move on to 106: the distance is 6,
    // the drag begins and the first OnDrag gets a delta of 6, not 3.
    if (!s.dragging && drag && (position - s.pressPosition).magnitude() >= dragThreshold) {
        s.dragging = true;
        // The way up to the threshold counts too, so a scrolled row does not lag the finger.
        delta = position - s.pressPosition;
        if (PointerHandler* h = HandlerOf(drag)) h->OnBeginDrag(MakeEvent(s, position, {}));
        Behaviour* press = s.press.get();
        if (press && press != drag) {
            if (PointerHandler* p = HandlerOf(press)) p->OnPointerUp(MakeEvent(s, position, {}));
            s.press = nullptr;
        }
    }
    // Both fields are read again because the callbacks above may have cancelled the pointer or
    // destroyed the drag handler.
    if (s.dragging) {
        if (PointerHandler* h = HandlerOf(s.drag.get())) h->OnDrag(MakeEvent(s, position, delta));
    }
}

void UIEventSystem::PointerUp(PointerState& s, Vector2 position) {
    if (!s.down) return;
    // The last stretch of movement counts first: if it crosses the threshold, a drag by another
    // widget takes the press away and no click follows.
    PointerMove(s, position);
    // Taken out first: a click action may press again or tear the screen down.
    PointerState done = s;
    s = PointerState{};
    if (Behaviour* press = done.press.get()) {
        PointerHandler* h = HandlerOf(press);
        h->OnPointerUp(MakeEvent(done, position, {}));
        // OnPointerUp may have destroyed the handler, so the reference is checked again before the
        // click.
        if (done.press.get() && PressHandlerFor(Raycast(position)) == press) h->OnPointerClick(MakeEvent(done, position, {}));
    }
    if (done.dragging) {
        if (PointerHandler* d = HandlerOf(done.drag.get())) d->OnEndDrag(MakeEvent(done, position, {}));
    }
}

void UIEventSystem::PointerCancel(PointerState& s) {
    PointerState done = s;
    s = PointerState{};
    if (PointerHandler* h = HandlerOf(done.press.get())) h->OnPointerUp(MakeEvent(done, done.lastPosition, {}));
    if (done.dragging) {
        if (PointerHandler* d = HandlerOf(done.drag.get())) d->OnEndDrag(MakeEvent(done, done.lastPosition, {}));
    }
}

void UIEventSystem::ProcessInput() {
    const Vector3 mouse = Input::mousePosition();
    const Vector2 position{mouse.x, mouse.y};
    const bool downNow = Input::GetMouseButtonDown(0);
    const bool upNow = Input::GetMouseButtonUp(0);
    const bool held = Input::GetMouseButton(0);
    if (primary_.down) {
        if (upNow) PointerUp(primary_, position);
        else if (held) PointerMove(primary_, position);
        else PointerCancel(primary_);   // the button went away without an up (input reset)
    }
    // Comes after the release above, so an up and a new down in one frame end the old press before
    // starting the next.
    if (downNow) {
        PointerDown(primary_, position);
        // Pressed and let go between two frames: a quick tap is still a click.
        if (!held) PointerUp(primary_, position);
    }
}

void UIEventSystem::OnEnable() {
    if (!current_) current_ = this;
}

void UIEventSystem::OnDisable() {
    if (current_.get() != this) return;
    // Cleared before the cancel, so current_ is already free when handlers run; another instance
    // claims it in its next Update.
    current_ = nullptr;
    PointerCancel(primary_);
}

void UIEventSystem::Update() {
    if (!current_) current_ = this;
    if (current_.get() != this) return;
    // Layout goes first so that hits are tested against this frame's rectangles.
    Canvas::LayoutAll();
    ProcessInput();
}

} // namespace rs
