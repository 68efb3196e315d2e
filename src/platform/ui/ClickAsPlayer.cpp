/*
 * Clicks an object under the limits a player's pointer has, or says in words why that is
 * impossible. For a button, the canvases are laid out first, then the checks run from the cheap
 * flags to a raycast at the centre, and a press and release at that same point follow. An object
 * without a button falls back to its first Clickable, which is called directly with no layout or
 * raycast.
 */
#include "platform/ui/ClickAsPlayer.h"

#include <sstream>

#include "platform/core/Clickable.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIEventSystem.h"
#include "platform/ui/UIRect.h"

namespace rs {

std::string WhyButtonCannotBeClicked(GameObject& target) {
    if (!target.activeInHierarchy()) return "it is hidden";
    Button* button = target.GetComponent<Button>();
    if (!button) return "it has no button";
    if (!button->enabled()) return "its button is disabled";
    if (!button->interactable()) return "its button is not interactable";
    UIRect* rect = target.GetComponent<UIRect>();
    if (!rect || !rect->laidOut()) return "it is not on a shown canvas";
    const Vector2 centre = rect->screenRect().center();
    // The right and bottom edges are exclusive: on a 1280 wide screen a centre at x = 1280 is
    // refused, while 1279.5 passes.
    if (centre.x < 0 || centre.y < 0 || centre.x >= float(Screen::width()) || centre.y >= float(Screen::height())) {
        std::ostringstream out;
        out << "its centre (" << centre.x << ", " << centre.y << ") is off the screen";
        return out.str();
    }
    GameObject* hit = UIEventSystem::Raycast(centre);
    // What counts is the handler the hit resolves to, not the hit object, so another object may be
    // on top as long as its press goes to this button.
    if (UIEventSystem::PressHandlerFor(hit) != button) {
        if (!hit) return "nothing takes the pointer at its centre";
        return "it is covered by '" + hit->Path() + "'";
    }
    return {};
}

std::string ClickAsPlayer(GameObject& target) {
    if (!target.activeInHierarchy()) return "it is hidden";
    Button* button = target.GetComponent<Button>();
    if (!button) {
        // Clickables that are not widgets (a 3D object) keep the plain rules.
        for (const auto& c : target.components()) {
            auto* clickable = dynamic_cast<Clickable*>(c.get());
            if (!clickable) continue;
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->enabled()) return "it is disabled";
            if (!clickable->interactable()) return "it is not interactable";
            clickable->Click();
            return {};
        }
        return "it has no button";
    }
    // The checks read rects from the latest layout pass, so it has to run before them. An empty
    // refusal also proves the UIRect exists, which the unchecked dereference below relies on.
    Canvas::LayoutAll();
    if (std::string refusal = WhyButtonCannotBeClicked(target); !refusal.empty()) return refusal;
    const Vector2 centre = target.GetComponent<UIRect>()->screenRect().center();
    // A separate pointer, so a finger the player holds down is left alone.
    PointerState pointer;
    UIEventSystem::PointerDown(pointer, centre);
    UIEventSystem::PointerUp(pointer, centre);
    return {};
}

} // namespace rs
