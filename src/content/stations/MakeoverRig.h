#pragma once

namespace rs {

class GameManager;
struct GameHud;

// The makeover's working parts: the brush and the sticker tool (each with its screen painter),
// the orbit camera on the follow camera's object (off until a makeover parks), and the paint
// panel's buttons wired to the tools. Call after the controller and the HUD are wired.
void BuildMakeoverRig(const GameHud& hud, GameManager& manager);

} // namespace rs
