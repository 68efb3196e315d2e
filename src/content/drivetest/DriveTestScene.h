#pragma once

namespace rs {

// A straight test track for the driving kits: a car driven by the player's inputs, a kerb to
// cross, a trigger gate to pass and a slow car in the lane ahead to run into.
void BuildDriveTestScene();

} // namespace rs
