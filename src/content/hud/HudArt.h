#pragma once

#include <memory>

namespace rs {

class Sprite;

// The interface's icons, drawn once in code as smooth-edged pictures (white where the image's
// colour should show, so one coin serves the chip and a star lights up by its tint). Only ever
// drawn: their textures are marked no longer readable, freed on the CPU once uploaded.
namespace hud::art {

std::shared_ptr<Sprite> Coin();
std::shared_ptr<Sprite> Hit();      // a crash burst
std::shared_ptr<Sprite> Pause();    // two bars
std::shared_ptr<Sprite> Star();
std::shared_ptr<Sprite> Ring();     // an annulus: a radial fill on it runs down as a ring
std::shared_ptr<Sprite> Hand();     // a pointing hand, outlined so it reads on any ground
std::shared_ptr<Sprite> Arrow();    // a chevron pointing right
std::shared_ptr<Sprite> ArrowLeft();
std::shared_ptr<Sprite> Disc();     // a plain round backing
std::shared_ptr<Sprite> Wheel();    // a steering wheel rim with three spokes

} // namespace hud::art

} // namespace rs
