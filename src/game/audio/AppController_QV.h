#pragma once

#include <vector>

namespace rs {

class GameObject;

// Screen measures against the 1280x720 reference layout, and switching groups of objects.
class AppController_QV {
public:
    static constexpr float referenceWidth = 1280.0f;
    static constexpr float referenceHeight = 720.0f;

    // Reference units to screen pixels.
    static float getMWidth(float p);
    static float getMHeight(float p);
    // Screen pixels to reference units.
    static float getRWidth(float p);
    static float getRHeight(float p);

    // Shows or hides every object of the list; empty entries are skipped.
    static void ButtonsOff(const std::vector<GameObject*>& objects, bool on);
    // Enables or disables the colliders of every object of the list.
    static void CollidersOff(const std::vector<GameObject*>& objects, bool on);
};

} // namespace rs
