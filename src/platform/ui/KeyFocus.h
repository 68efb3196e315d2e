#pragma once

#include <string>
#include <vector>

#include "platform/core/Ref.h"

namespace rs {

class GameObject;

enum class FocusMove { None, Up, Down, Left, Right };

// The keyboard and pad focus among the buttons of the open panel (the top-most shown
// FocusPanel with a button a pointer could press). It starts on the panel's default button (its
// Submit shortcut) and stays invisible until an arrow or d-pad press moves it; from then on a
// ring frames the focused button until the pointer is used. When the panel closes or the focused
// button can no longer be pressed, the focus goes to the open panel's default again.
class KeyFocus {
public:
    // Once a frame, before Enter is handled.
    void Update(FocusMove move, bool pointerPressed);
    // The button Enter presses instead of the default; nullptr while the ring is hidden.
    GameObject* shown() const;
    std::string focusedPath() const;

private:
    struct Candidate {
        GameObject* object;
        long rank;   // draw order over all canvases: higher is drawn later
    };
    GameObject* OpenPanel(std::vector<Candidate>& buttons) const;
    static GameObject* Initial(const std::vector<Candidate>& buttons);
    GameObject* Neighbour(const std::vector<Candidate>& buttons, FocusMove move) const;
    void Frame(GameObject* button);
    void HideRing();

    Ref<GameObject> focused_;
    Ref<GameObject> panel_;
    Ref<GameObject> ring_;
    bool shown_ = false;
};

} // namespace rs
