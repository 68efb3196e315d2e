#pragma once

namespace rs {

// A component a player can click (a button). Tools click through this, so a click they make
// obeys the same interactable rule as a player's.
class Clickable {
public:
    virtual ~Clickable() = default;
    virtual bool interactable() const = 0;
    virtual void Click() = 0;
};

} // namespace rs
