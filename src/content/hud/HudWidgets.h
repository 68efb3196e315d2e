#pragma once

#include <string_view>

#include "platform/core/Color.h"
#include "platform/core/Vector2.h"
#include "platform/ui/Text.h"

namespace rs {

class Button;
class GameObject;
class Image;
class Transform;
class UIRect;

// Small helpers for building the gameplay screens in code, on the 1280x720 reference. Every
// widget is placed by an anchor point of its parent and its own pivot sitting on it, plus an
// offset: the way a designer pins a HUD corner or centres a dialog.
namespace hud {

// The look of the game's screens: deep navy cards, a warm yellow for titles and coins, and one
// bright colour per kind of button so a thumb finds "go on" without reading.
namespace palette {
inline const Color card{0.07f, 0.1f, 0.19f, 0.92f};
inline const Color cardEdge{0.98f, 0.77f, 0.16f, 1.0f};
inline const Color chip{0.05f, 0.07f, 0.13f, 0.78f};
inline const Color backdrop{0.0f, 0.0f, 0.0f, 0.55f};
inline const Color title{1.0f, 0.84f, 0.2f, 1.0f};
inline const Color text{1.0f, 1.0f, 1.0f, 1.0f};
inline const Color muted{0.72f, 0.78f, 0.9f, 1.0f};
inline const Color go{0.2f, 0.74f, 0.3f, 1.0f};
inline const Color info{0.16f, 0.5f, 0.92f, 1.0f};
inline const Color warn{0.96f, 0.55f, 0.12f, 1.0f};
inline const Color stop{0.88f, 0.22f, 0.2f, 1.0f};
inline const Color video{0.62f, 0.3f, 0.9f, 1.0f};
inline const Color coin{1.0f, 0.8f, 0.12f, 1.0f};
inline const Color track{0.16f, 0.19f, 0.27f, 1.0f};
} // namespace palette

// Anchors and pivots by the name a layout reads with.
namespace at {
inline constexpr Vector2 topLeft{0.0f, 1.0f}, top{0.5f, 1.0f}, topRight{1.0f, 1.0f};
inline constexpr Vector2 left{0.0f, 0.5f}, centre{0.5f, 0.5f}, right{1.0f, 0.5f};
inline constexpr Vector2 bottomLeft{0.0f, 0.0f}, bottom{0.5f, 0.0f}, bottomRight{1.0f, 0.0f};
} // namespace at

// A widget of fixed size whose pivot (the same fraction of itself as `anchor` is of its parent)
// sits `offset` away from the anchor point.
UIRect* Place(GameObject* object, Vector2 anchor, Vector2 offset, Vector2 size);
GameObject* Node(std::string_view name, Transform* parent, Vector2 anchor, Vector2 offset, Vector2 size);
// Fills its parent.
GameObject* Fill(std::string_view name, Transform* parent);

// A flat coloured card; it does not take the pointer unless `blocks`.
Image* Box(std::string_view name, Transform* parent, Vector2 anchor, Vector2 offset, Vector2 size, Color color,
           bool blocks = false);
Text* Label(std::string_view name, Transform* parent, Vector2 anchor, Vector2 offset, Vector2 size,
            std::string_view text, int fontSize, TextAlignment alignment = TextAlignment::MiddleCenter,
            Color color = palette::text);
// A coloured button with its caption as a child label named "Text".
Button* MakeButton(std::string_view name, Transform* parent, Vector2 anchor, Vector2 offset, Vector2 size,
                   Color color, std::string_view caption, int fontSize = 30);
// A horizontal bar: a dark track and a filled image on it, returned.
Image* Bar(std::string_view name, Transform* parent, Vector2 anchor, Vector2 offset, Vector2 size, Color fill);
// A full-screen dialog: a dimmed backdrop that swallows touches, with a centred card of `size`
// and its title. Returns the dialog's root; the card is its child "Card".
GameObject* Dialog(std::string_view name, Transform* parent, Vector2 size, std::string_view title,
                   Color titleColor = palette::title);
Transform* CardOf(GameObject* dialog);

} // namespace hud

} // namespace rs
