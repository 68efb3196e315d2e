#pragma once

#include <string>

#include "platform/core/Behaviour.h"

namespace rs {

// A developer's screenshot key: A writes the screen at twice its resolution to "N.png" in the
// data folder, N counting up across runs in "ssNo".
class ScreenShotTaker final : public Behaviour {
public:
    int ssNo = 0;

    // Counts up first, then captures (the key captures first, then counts up).
    void TakeScreenShot();

    // "4.png" for 4.
    static std::string FileName(int number);

    void Awake() override;
    void Update() override;
    void Reflect(FieldVisitor& visitor) override;

private:
    static int StoredNumber();
    static int After(int number);
    void Capture(int number) const;
};

} // namespace rs
