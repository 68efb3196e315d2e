#pragma once

namespace rs {

struct GameHud;

// Puts the gameplay screens' fixed captions (driving screen, dialogs, pause and result panels)
// on the text table. Labels the level or the clock writes at run time keep their own texts.
void LocaliseGameHud(const GameHud& hud);

} // namespace rs
