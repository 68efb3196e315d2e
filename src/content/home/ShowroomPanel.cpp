/*
 * Lays the showroom's controls over the 3D room and connects them to one VehicleSelection
 * controller. BuildShowroomPanel adds the controller first and copies the vehicle figures and room
 * objects into it; the helpers then create the widgets, storing in the controller those it updates
 * and handing buttons back through reference parameters, to be wired at the end. A BuildScope
 * stays open through all of this so that the controller wakes with its fields filled. The panels
 * it leads to come later through LinkShowroom, because some of them are built after the showroom.
 */
#include "content/home/ShowroomPanel.h"

#include "content/data/VehicleData.h"
#include "content/home/OnClick.h"
#include "content/hud/HudWidgets.h"
#include "content/localisation/LocalisedLabels.h"
#include "content/showroom/ShowroomRoom.h"
#include "game/menus/VehicleSelection.h"
#include "game/stations/CameraRotate.h"
#include "platform/ui/FocusPanel.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/DragArea.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace rs {

using namespace hud;

namespace {

// One bar of the stats card: its caption and the fill the showroom eases.
Image* StatRow(Transform* card, int row, std::string_view name, std::string_view caption, std::string_view key,
               Color color) {
    // Rows are 46 apart: 0, 1 and 2 land at -58, -104 and -150. The bar starts 6 lower than its
    // caption, half the difference between their heights of 36 and 24, so both share a centre
    // line.
    const float y = -58.0f - 46.0f * float(row);
    Text* label = Label(std::string(name) + "Caption", card, at::topLeft, {18.0f, y}, {150.0f, 36.0f}, caption, 24,
                        TextAlignment::MiddleLeft, palette::muted);
    Localise(label, key);
    Image* fill = Bar(std::string(name) + "Bar", card, at::topLeft, {176.0f, y - 6.0f}, {240.0f, 24.0f}, color);
    // Empty until the controller sets it, so no made-up rating shows first.
    fill->SetFillAmount(0.0f);
    return fill;
}

// The controller gets the texts it rewrites; the two buttons go back to the caller, which wires
// them once everything exists.
void BuildTopRow(Transform* screen, VehicleSelection& s, Button*& back, Button*& store) {
    back = MakeButton("BackButton", screen, at::topLeft, {20.0f, -20.0f}, {180.0f, 76.0f}, palette::info, "BACK", 32);
    Localise(back->GetComponentInChildren<Text>(), "common.back");

    // Narrow enough to leave the corners free on a 4:3 screen.
    Text* title = Label("Title", screen, at::top, {0.0f, -18.0f}, {420.0f, 56.0f}, "SHOWROOM", 44,
                        TextAlignment::MiddleCenter, palette::title);
    Localise(title, "showroom.title");
    Image* nameBand = Box("NameBand", screen, at::top, {0.0f, -80.0f}, {420.0f, 52.0f}, palette::chip);
    s.nameText = Label("VehicleName", nameBand->transform(), at::centre, {0.0f, 0.0f}, {400.0f, 48.0f}, "", 34);
    // Vehicle names vary in length, so the text may shrink to stay within its band.
    s.nameText->bestFit = true;

    Image* chip = Box("CoinsBox", screen, at::topRight, {-20.0f, -20.0f}, {220.0f, 64.0f}, palette::chip);
    Box("Icon", chip->transform(), at::left, {12.0f, 0.0f}, {40.0f, 40.0f}, palette::coin);
    Label("Caption", chip->transform(), at::left, {12.0f, 0.0f}, {40.0f, 40.0f}, "$", 24, TextAlignment::MiddleCenter,
          Color(0.1f, 0.1f, 0.15f, 1.0f));
    s.coinsText = Label("Coins", chip->transform(), at::left, {64.0f, 0.0f}, {148.0f, 52.0f}, "0", 34,
                        TextAlignment::MiddleLeft, palette::coin);
    s.coinsText->bestFit = true;
    store = MakeButton("StoreButton", screen, at::topRight, {-20.0f, -94.0f}, {220.0f, 60.0f}, palette::go, "STORE", 28);
    Localise(store->GetComponentInChildren<Text>(), "common.store");
}

void BuildStats(Transform* screen, VehicleSelection& s) {
    Image* card = Box("StatsCard", screen, at::bottomLeft, {20.0f, 20.0f}, {440.0f, 200.0f}, palette::card);
    Box("TitleBand", card->transform(), at::top, {0.0f, 0.0f}, {440.0f, 8.0f}, palette::cardEdge);
    s.raceFillBar = StatRow(card->transform(), 0, "Speed", "SPEED", "showroom.speed", palette::go);
    s.brakeFillBar = StatRow(card->transform(), 1, "Braking", "BRAKING", "showroom.braking", palette::stop);
    s.handlingFillBar = StatRow(card->transform(), 2, "Handling", "HANDLING", "showroom.handling", palette::info);
}

// Select and buy share the bottom-right corner; exactly one of them shows.
void BuildActionButtons(Transform* screen, VehicleSelection& s, Button*& select, Button*& buy) {
    // The controller keeps the button's object, to show or hide it, while the caller gets the
    // Button, to wire its click.
    select = MakeButton("SelectButton", screen, at::bottomRight, {-20.0f, 20.0f}, {340.0f, 110.0f}, palette::go,
                        "SELECT", 44);
    Localise(select->GetComponentInChildren<Text>(), "showroom.select");
    s.selectButton = select->gameObject();

    // The button's own text is left empty because its face is split in two: the word on top, the
    // price strip below. Place and size match the select button exactly.
    buy = MakeButton("BuyButton", screen, at::bottomRight, {-20.0f, 20.0f}, {340.0f, 110.0f}, palette::coin, "", 30);
    Text* caption = Label("Caption", buy->transform(), at::top, {0.0f, -6.0f}, {320.0f, 50.0f}, "BUY", 38,
                          TextAlignment::MiddleCenter, Color(0.12f, 0.1f, 0.05f, 1.0f));
    Localise(caption, "showroom.buy");
    Image* strip = Box("PriceStrip", buy->transform(), at::bottom, {0.0f, 8.0f}, {240.0f, 44.0f}, palette::chip);
    s.priceText = Label("Price", strip->transform(), at::centre, {0.0f, 0.0f}, {230.0f, 42.0f}, "", 32,
                        TextAlignment::MiddleCenter, palette::coin);
    s.priceText->bestFit = true;
    s.buyButton = buy->gameObject();
    // Select starts visible and buy hidden, so the shared corner holds one button even before the
    // controller has chosen.
    s.buyButton->SetActive(false);
}

GameObject* BuildNotEnoughCash(Transform* canvas, Button*& store, Button*& close) {
    // The dialog hangs off the canvas, not the showroom screen, so it has its own active state,
    // and being created after that screen it draws over it.
    GameObject* dialog = Dialog("NotEnoughCashPanel", canvas, {720.0f, 400.0f}, "NOT ENOUGH COINS", palette::stop);
    Transform* card = CardOf(dialog);
    // The lookup goes by name and is not checked, so this relies on Dialog creating a child called
    // Title that carries a Text.
    Localise(card->Find("Title")->GetComponent<Text>(), "hud.notEnoughCoins");
    Text* message = Label("Message", card, at::centre, {0.0f, 30.0f}, {640.0f, 100.0f},
                          "Win levels or visit the store to earn more coins.", 30);
    message->wrap = true;
    Localise(message, "showroom.notEnoughMessage");
    store = MakeButton("StoreButton", card, at::bottom, {0.0f, 30.0f}, {360.0f, 90.0f}, palette::go, "STORE", 34);
    Localise(store->GetComponentInChildren<Text>(), "common.store");
    close = MakeButton("CloseButton", card, at::topRight, {-10.0f, -10.0f}, {64.0f, 64.0f}, palette::stop, "X", 34);
    dialog->SetActive(false);
    return dialog;
}

void Configure(VehicleSelection& s, const ShowroomRoom& room) {
    // One index means one vehicle across all these lists: the third entry's price, ratings and
    // camera distance all sit at index 2. The values are appended, so running this twice on a
    // controller would double the lists.
    for (const VehicleData& vehicle : ShippedVehicles()) {
        s.prices.push_back(vehicle.price);
        s.race.push_back(vehicle.speed);
        s.brake.push_back(vehicle.braking);
        s.handling.push_back(vehicle.handling);
        s.desiredDistance.push_back(vehicle.cameraDistance);
    }
    // The models come from the room and not from the data, so room.vehicles must have the order
    // and length of ShippedVehicles(); otherwise a model would show under another vehicle's price.
    for (GameObject* model : room.vehicles) s.vehicles.push_back(model);
    s.cameraRotate = room.camera;
    s.turntableTurn = room.turntableTurn;
}

} // namespace

ShowroomPanel BuildShowroomPanel(Transform* canvas, const ShowroomRoom& room) {
    ShowroomPanel out;
    out.panel = Fill("VehicleSelectionPanel", canvas);
    out.panel->AddComponent<FocusPanel>();
    Transform* screen = out.panel->transform();
    BuildScope build;   // the controller's Awake sees every field below
    VehicleSelection* s = out.panel->AddComponent<VehicleSelection>();
    out.controller = s;
    Configure(*s, room);

    // Behind every button: dragging anywhere else turns the camera round the vehicle.
    Image* dragSurface = Fill("DragArea", screen)->AddComponent<Image>();
    // Zero alpha keeps the surface invisible, while the Image is still there to take the pointer
    // for the DragArea. It is created before the buttons, so they lie over it.
    dragSurface->color = Color(0.0f, 0.0f, 0.0f, 0.0f);
    auto* drag = dragSurface->gameObject()->AddComponent<DragArea>();
    // A room without a camera still gets its screen; dragging then has nothing to turn.
    if (room.camera) room.camera->BindDrag(*drag);
    Text* hint = Label("DragHint", screen, at::top, {0.0f, -140.0f}, {420.0f, 34.0f}, "DRAG TO TURN", 22,
                       TextAlignment::MiddleCenter, palette::muted);
    Localise(hint, "showroom.dragHint");

    // Filled by the helpers through references and used only for wiring; the controller itself
    // stores objects, not Button pointers.
    Button *back = nullptr, *store = nullptr, *select = nullptr, *buy = nullptr;
    BuildTopRow(screen, *s, back, store);
    BuildStats(screen, *s);
    BuildActionButtons(screen, *s, select, buy);
    Button* prev = MakeButton("PrevButton", screen, at::left, {24.0f, 0.0f}, {110.0f, 130.0f}, palette::chip, "<", 64);
    Button* next = MakeButton("NextButton", screen, at::right, {-24.0f, 0.0f}, {110.0f, 130.0f}, palette::chip, ">", 64);
    s->prevButton = prev->gameObject();
    s->nextButton = next->gameObject();

    Button *cashStore = nullptr, *cashClose = nullptr;
    out.notEnoughCashPanel = BuildNotEnoughCash(canvas, cashStore, cashClose);
    s->notEnoughCashPanel = out.notEnoughCashPanel;

    OnClick(back, *s, [](VehicleSelection& v) { v.Back(); });
    OnClick(store, *s, [](VehicleSelection& v) { v.OpenStore(); });
    // The store opens in place of the dialog, not under it.
    OnClick(cashStore, *s, [](VehicleSelection& v) {
        v.CloseNotEnoughCashPanel();
        v.OpenStore();
    });
    OnClick(cashClose, *s, [](VehicleSelection& v) { v.CloseNotEnoughCashPanel(); });
    OnClick(prev, *s, [](VehicleSelection& v) { v.Previous(); });
    OnClick(next, *s, [](VehicleSelection& v) { v.Next(); });
    OnClick(buy, *s, [](VehicleSelection& v) { v.BuyVehicle(); });
    OnClick(select, *s, [](VehicleSelection& v) { v.Continue(); });

    // Hidden while the BuildScope is still open; that scope closes when the function returns.
    out.panel->SetActive(false);
    return out;
}

void LinkShowroom(VehicleSelection& showroom, const ShowroomLinks& links) {
    // All five fields are overwritten, nulls included, so a second call must repeat the links that
    // are to stay.
    showroom.modeSelectionPanel = links.modeSelectionPanel;
    showroom.levelSelectionPanel = links.levelSelectionPanel;
    showroom.storePanel = links.storePanel;
    showroom.loadingPanel = links.loadingPanel;
    showroom.loadingSlider = links.loadingSlider;
}

} // namespace rs
