/*
 * Stands in for a screen with a ready-made dialog that its close button or the cancel key hides.
 * The caller gets the panel hidden and decides when to show it.
 */
#include "content/home/PlaceholderPanels.h"

#include "content/hud/HudWidgets.h"
#include "game/menus/MenuPanels.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/KeyShortcut.h"
#include "platform/ui/Text.h"

namespace rs {

using namespace hud;

GameObject* BuildPlaceholderPanel(Transform* parent, std::string_view name, std::string_view title) {
    GameObject* panel = Dialog(name, parent, {700.0f, 360.0f}, title);
    Transform* card = CardOf(panel);
    Label("Soon", card, at::centre, {0.0f, 10.0f}, {640.0f, 60.0f}, "Opening soon - keep driving!", 30);
    Button* close = MakeButton("CloseButton", card, at::bottom, {0.0f, 30.0f}, {260.0f, 86.0f}, palette::info, "CLOSE",
                               32);
    close->gameObject()->AddComponent<KeyShortcut>()->role = KeyRole::Cancel;
    Ref<GameObject> self(panel);
    // The listener keeps a Ref, not the raw pointer, so a panel destroyed before the click is
    // skipped; the click sound plays either way.
    close->onClick.AddListener([self] {
        if (GameObject* p = self.get()) p->SetActive(false);
        MenuPanels::Click();
    });
    panel->SetActive(false);
    return panel;
}

} // namespace rs
