#include "content/home/PlaceholderPanels.h"

#include "content/home/HomeScreen.h"
#include "content/hud/HudWidgets.h"
#include "game/menus/MenuPanels.h"
#include "game/profile/DatabaseManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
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
    close->onClick.AddListener([self] {
        if (GameObject* p = self.get()) p->SetActive(false);
        MenuPanels::Click();
    });
    panel->SetActive(false);
    return panel;
}

void BuildShowroomPlaceholder(HomeScreen& h) {
    h.vehicleSelectionPanel = Dialog("VehicleSelectionPanel", h.root, {700.0f, 360.0f}, "GARAGE");
    Transform* card = CardOf(h.vehicleSelectionPanel);
    Label("Vehicle", card, at::centre, {0.0f, 10.0f}, {640.0f, 60.0f}, "Your first car is ready.", 30);
    Button* back = MakeButton("BackButton", card, at::bottom, {-160.0f, 30.0f}, {260.0f, 86.0f}, palette::track,
                              "BACK", 32);
    Button* go = MakeButton("SelectButton", card, at::bottom, {160.0f, 30.0f}, {260.0f, 86.0f}, palette::go,
                            "CONTINUE", 32);
    go->gameObject()->AddComponent<KeyShortcut>()->role = KeyRole::Submit;
    back->gameObject()->AddComponent<KeyShortcut>()->role = KeyRole::Cancel;
    Ref<GameObject> self(h.vehicleSelectionPanel), mode(h.modePanel), levels(h.levelSelectionPanel);
    back->onClick.AddListener([self, mode] {
        MenuPanels::Show(self, false, "Garage", "panel");
        MenuPanels::Show(mode, true, "Garage", "modePanel");
        MenuPanels::Click();
    });
    go->onClick.AddListener([self, levels] {
        DatabaseManager* profile = MenuPanels::Profile("Garage", "the vehicle");
        if (profile) profile->SetCurrentVehicle(0);
        if (profile && profile->GetCurrentMode() == 1) {
            MenuPanels::Show(self, false, "Garage", "panel");
            MenuPanels::Show(levels, true, "Garage", "levelSelectionPanel");
            MenuPanels::Click();
        } else {
            SceneManager::LoadScene("game");
        }
    });
    h.vehicleSelectionPanel->SetActive(false);
}

} // namespace rs
