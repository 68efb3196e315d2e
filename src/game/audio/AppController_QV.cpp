/*
 * Converts lengths between the reference layout and the current screen, and switches lists of
 * objects or their colliders on or off. Width and height scale separately, so a shape converted on
 * both axes stretches when the screen's proportions differ from the layout's.
 */
#include "game/audio/AppController_QV.h"

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/physics/Collider.h"

namespace rs {

// On a screen 1920 pixels wide, 640 gives 640 / 1280 * 1920 = 960, and getRWidth(960) gives 640
// back.
float AppController_QV::getMWidth(float p) { return p / referenceWidth * float(Screen::width()); }
float AppController_QV::getMHeight(float p) { return p / referenceHeight * float(Screen::height()); }
// Screen keeps its sizes at 1 or more, so these never divide by zero.
float AppController_QV::getRWidth(float p) { return p / float(Screen::width()) * referenceWidth; }
float AppController_QV::getRHeight(float p) { return p / float(Screen::height()) * referenceHeight; }

// The flag decides, not the name: true activates the objects, false deactivates them.
void AppController_QV::ButtonsOff(const std::vector<GameObject*>& objects, bool on) {
    for (GameObject* object : objects) {
        if (object) object->SetActive(on);
    }
}

void AppController_QV::CollidersOff(const std::vector<GameObject*>& objects, bool on) {
    for (GameObject* object : objects) {
        if (!object) continue;
        std::vector<Collider*> colliders;
        object->GetComponents(colliders);
        for (Collider* collider : colliders) collider->SetEnabled(on);
    }
}

} // namespace rs
