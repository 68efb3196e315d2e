#pragma once

namespace rs {

// The gameplay scene "game": the service complex, the driving interface and the level's
// controller, wired together.
void BuildGameScene();

} // namespace rs
