/*
 * Builds the gameplay screens' widgets from game objects in layers, each helper resting on a
 * simpler one. Place sets a rectangle, Node creates an object and places it, and Box, Label and
 * MakeButton add their components to such a node; Bar and Dialog are then put together from those.
 * Fill is the other way to size an object, stretching it over its parent. The names given to child
 * objects, such as "Card", "Title" and "Text", matter beyond this code's own use, because CardOf
 * and the localisation paths find objects by them.
 */
#include "content/hud/HudWidgets.h"

#include <algorithm>

#include "platform/ui/FocusPanel.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"

namespace rs::hud {

// Anchor and pivot get the same value, so the offset runs from a point of the parent to the same
// point of the widget. With at::topRight and an offset of {-20, -20}, the widget's top right
// corner sits 20 units in from the parent's right and top edges. A UIRect already on the object is
// reused, so this can also move an existing widget.
UIRect* Place(GameObject* object, Vector2 anchor, Vector2 offset, Vector2 size) {
    auto* rect = object->GetComponent<UIRect>();
    if (!rect) rect = object->AddComponent<UIRect>();
    rect->SetAnchor(anchor);
    rect->pivot = anchor;
    rect->anchoredPosition = offset;
    rect->sizeDelta = size;
    return rect;
}

GameObject* Node(std::string_view name, Transform* parent, Vector2 anchor, Vector2 offset, Vector2 size) {
    GameObject* object = GameObject::Create(name, parent);
    Place(object, anchor, offset, size);
    return object;
}

GameObject* Fill(std::string_view name, Transform* parent) {
    GameObject* object = GameObject::Create(name, parent);
    object->AddComponent<UIRect>()->Stretch();
    return object;
}

Image* Box(std::string_view name, Transform* parent, Vector2 anchor, Vector2 offset, Vector2 size, Color color,
           bool blocks) {
    auto* image = Node(name, parent, anchor, offset, size)->AddComponent<Image>();
    image->color = color;
    image->raycastTarget = blocks;
    return image;
}

Text* Label(std::string_view name, Transform* parent, Vector2 anchor, Vector2 offset, Vector2 size,
            std::string_view text, int fontSize, TextAlignment alignment, Color color) {
    auto* label = Node(name, parent, anchor, offset, size)->AddComponent<Text>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->alignment = alignment;
    label->color = color;
    label->raycastTarget = false;
    return label;
}

Button* MakeButton(std::string_view name, Transform* parent, Vector2 anchor, Vector2 offset, Vector2 size,
                   Color color, std::string_view caption, int fontSize) {
    GameObject* object = Node(name, parent, anchor, offset, size);
    auto* face = object->AddComponent<Image>();
    face->color = color;
    // A quarter of the shorter side, but at most 18: a 200 by 60 button gets 15, while a 200 by
    // 100 one gets 18 instead of 25.
    face->cornerRadius = std::min(18.0f, std::min(size.x, size.y) * 0.25f);
    auto* button = object->AddComponent<Button>();
    // Pressed reads clearly under a thumb: a good deal darker, not a shade.
    button->pressedColor = Color(0.62f, 0.62f, 0.66f, 1.0f);
    // With an empty caption there is no "Text" child, so code that looks for one must not expect
    // it on such a button.
    if (!caption.empty()) {
        GameObject* text = Fill("Text", object->transform());
        auto* label = text->AddComponent<Text>();
        label->SetText(caption);
        label->SetFontSize(fontSize);
        label->alignment = TextAlignment::MiddleCenter;
        label->raycastTarget = false;
        // A caption too long for its button (a translation, say) shrinks instead of spilling out.
        label->bestFit = true;
        label->minFontSize = 12;
    }
    return button;
}

// The returned image is the fill, not the track, so the caller moves the bar with SetFillAmount on
// the result. To place or hide the whole bar, use the fill's parent, which carries `name`.
Image* Bar(std::string_view name, Transform* parent, Vector2 anchor, Vector2 offset, Vector2 size, Color fill) {
    Image* track = Box(name, parent, anchor, offset, size, palette::track);
    GameObject* fillObject = Fill("Fill", track->transform());
    auto* image = fillObject->AddComponent<Image>();
    image->color = fill;
    image->type = ImageType::Filled;
    image->fillMethod = FillMethod::Horizontal;
    image->SetFillAmount(0.0f);
    image->raycastTarget = false;
    return image;
}

GameObject* Dialog(std::string_view name, Transform* parent, Vector2 size, std::string_view title, Color titleColor) {
    GameObject* dialog = Fill(name, parent);
    dialog->AddComponent<FocusPanel>();
    // The backdrop takes the pointer, so nothing of the driving screen is pressed through it.
    auto* backdrop = dialog->AddComponent<Image>();
    backdrop->color = palette::backdrop;
    // Eight units larger than the card and centred on the same point, so a rim of 4 units shows on
    // each side; the corner radius is 4 larger too, which keeps the rim even round the corners. It
    // is a sibling of the card, so moving or hiding the card alone leaves it behind.
    Image* edge = Box("CardEdge", dialog->transform(), at::centre, {0.0f, 0.0f}, {size.x + 8.0f, size.y + 8.0f},
                      palette::cardEdge);
    edge->cornerRadius = 30.0f;
    Image* card = Box("Card", dialog->transform(), at::centre, {0.0f, 0.0f}, size, palette::card);
    card->cornerRadius = 26.0f;
    Box("TitleBand", card->transform(), at::top, {0.0f, 0.0f}, {size.x, 84.0f}, Color(0.11f, 0.16f, 0.3f, 1.0f))
        ->cornerRadius = 26.0f;
    // Clear of a close button in either top corner; a long title shrinks instead.
    Text* heading = Label("Title", card->transform(), at::top, {0.0f, -12.0f}, {size.x - 170.0f, 60.0f}, title, 46,
                          TextAlignment::MiddleCenter, titleColor);
    heading->bestFit = true;
    heading->minFontSize = 24;
    return dialog;
}

// Looks at direct children only and compares the whole name, so "CardEdge", which Dialog creates
// first, is passed over.
Transform* CardOf(GameObject* dialog) {
    for (Transform* child : dialog->transform()->children()) {
        if (child->gameObject()->name() == "Card") return child;
    }
    // With no card, content goes straight onto the dialog's root.
    return dialog->transform();
}

} // namespace rs::hud
