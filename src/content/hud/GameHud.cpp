/*
 * Builds the whole in-level interface in code and connects its buttons to the GameManager.
 * BuildGameHud creates the canvas and calls one builder per screen; each stores the widgets that
 * must be reached later in a GameHud, whose pointers refer to scene objects it does not own.
 * WireGameHud then takes that filled struct and adds click listeners and key shortcuts, so it can
 * run only after the build. Siblings draw in creation order, which makes the order of the builder
 * calls part of the layout. Most dialogs are created complete and then hidden, ready to be
 * switched on by their object.
 */
#include "content/hud/GameHud.h"

#include <algorithm>
#include <memory>
#include <string>

#include "content/hud/DriveControlsView.h"
#include "content/hud/HudArt.h"
#include "content/hud/HudWidgets.h"
#include "content/hud/SwipeHint.h"
#include "game/audio/SoundManager.h"
#include "game/gameplay/GameManager.h"
#include "game/stations/KeyboardDriveInput.h"
#include "platform/ui/FocusPanel.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/kits/DriveButton.h"
#include "platform/kits/PaintToolButton.h"
#include "platform/kits/SteeringWheel.h"
#include "platform/media/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/KeyShortcut.h"
#include "platform/ui/KeyShortcutRouter.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DragArea.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIEventSystem.h"
#include "platform/ui/UIRect.h"

namespace rs {

using namespace hud;

namespace {

// An icon and a figure in one dark chip, the way the balance and the hits sit in a corner.
Text* Chip(std::string_view name, Transform* parent, Vector2 offset, std::shared_ptr<Sprite> icon, Color iconColor,
           std::string_view value) {
    // Returns only the figure, the one part that changes during play; the chip and its icon stay
    // reachable as the text's parent and sibling.
    Image* chip = Box(name, parent, at::topLeft, offset, {240.0f, 60.0f}, palette::chip);
    chip->cornerRadius = 16.0f;
    Image* picture = Box("Icon", chip->transform(), at::left, {8.0f, 0.0f}, {46.0f, 46.0f}, iconColor);
    picture->sprite = std::move(icon);
    Text* figure = Label("Value", chip->transform(), at::left, {62.0f, 0.0f}, {170.0f, 50.0f}, value, 32,
                         TextAlignment::MiddleLeft);
    figure->bestFit = true;   // a big balance shrinks rather than run out of the chip
    figure->minFontSize = 16;
    return figure;
}

// A pedal or steering pad: a dark rounded back (so it reads on light concrete as on asphalt)
// with a coloured face, and a drawn arrow or a caption on it.
DriveButton* Pedal(std::string_view name, Transform* parent, Vector2 anchor, Vector2 offset, Vector2 size, Color color,
                   std::string_view caption, DriveButtonRole role, std::shared_ptr<Sprite> icon = nullptr) {
    // The object itself carries the back image and the DriveButton, so the whole outline belongs
    // to one control; face, icon and caption are children drawn on top.
    GameObject* object = Node(name, parent, anchor, offset, size);
    auto* back = object->AddComponent<Image>();
    back->color = Color(0.04f, 0.05f, 0.09f, 0.7f);
    back->cornerRadius = 26.0f;
    // The face is 12 smaller in both directions, leaving a dark rim 6 wide all round.
    Image* face = Box("Face", object->transform(), at::centre, {0.0f, 0.0f}, {size.x - 12.0f, size.y - 12.0f}, color);
    face->cornerRadius = 22.0f;
    if (icon) {
        // The icon is a square scaled to the shorter side so it is never stretched: a 150 by 150
        // pad gets one of 82.5. With an icon the caption is not drawn at all, so the arrow pads'
        // "<" and ">" are only a fallback.
        const float s = std::min(size.x, size.y) * 0.55f;
        Box("Icon", object->transform(), at::centre, {0.0f, 0.0f}, {s, s}, palette::text)->sprite = std::move(icon);
    } else {
        Label("Text", object->transform(), at::centre, {0.0f, 0.0f}, size, caption, 34);
    }
    auto* button = object->AddComponent<DriveButton>();
    // The role tells the otherwise identical pads apart.
    button->role = role;
    return button;
}

void BuildDrivingScreen(GameHud& h, Transform* canvas) {
    // Everything in this function sits under this one panel, so hiding it takes away the readouts,
    // the pause button and the driving controls together.
    h.gameplayPanel = Fill("GameplayPanel", canvas);
    Transform* screen = h.gameplayPanel->transform();

    // Top left: the balance, then the hits.
    h.coinsTextGameplay = Chip("CoinsBox", screen, {20.0f, -20.0f}, art::Coin(), palette::text, "0");
    // The first chip starts at -20 and is 60 high, so it ends at -80; starting this one at -90
    // leaves a gap of 10.
    h.hitText = Chip("HitsBox", screen, {20.0f, -90.0f}, art::Hit(), palette::stop, "0 / 2");

    // Top centre: the clock in its container, the level's short description under it.
    Image* timerBox = Box("TimerBox", screen, at::top, {0.0f, -14.0f}, {230.0f, 86.0f}, palette::chip);
    timerBox->cornerRadius = 18.0f;
    Label("Caption", timerBox->transform(), at::top, {0.0f, -4.0f}, {200.0f, 22.0f}, "TIME", 18,
          TextAlignment::MiddleCenter, palette::muted);
    h.timerText = Label("Timer", timerBox->transform(), at::bottom, {0.0f, 4.0f}, {220.0f, 56.0f}, "", 46,
                        TextAlignment::MiddleCenter, palette::title);
    // The clock box runs from -14 to -100, so this strip begins 8 below it and ends at -152; the
    // parking bar follows at -166.
    Image* infoBox = Box("LevelInfoBox", screen, at::top, {0.0f, -108.0f}, {620.0f, 44.0f}, palette::chip);
    infoBox->cornerRadius = 14.0f;
    h.levelInfoText = Label("LevelInfo", infoBox->transform(), at::centre, {0.0f, 0.0f}, {600.0f, 40.0f}, "", 24);

    // Parking bar: its container (the track) shows while the vehicle stands on the spot.
    h.parkingFillImage = Bar("ParkingBar", screen, at::top, {0.0f, -166.0f}, {440.0f, 40.0f}, palette::go);
    // The fill's parent is the track. Putting the caption on the track keeps it whatever the fill
    // amount, and adding it after the fill draws it over the colour.
    Label("Caption", h.parkingFillImage->transform()->parent(), at::centre, {0.0f, 0.0f}, {440.0f, 40.0f},
          "PARKING", 24);
    // The track is switched off, not the fill, so the caption and the empty part of the bar
    // disappear with it.
    h.parkingFillImage->transform()->parent()->gameObject()->SetActive(false);

    // A transient message in the upper middle, clear of the controls.
    Image* message = Box("InfoBox", screen, at::centre, {0.0f, 120.0f}, {760.0f, 60.0f}, palette::card);
    message->cornerRadius = 16.0f;
    h.infoText = Label("InfoText", message->transform(), at::centre, {0.0f, 0.0f}, {740.0f, 56.0f}, "", 30,
                       TextAlignment::MiddleCenter, palette::title);
    // The box is hidden, and only its text is kept in the struct: to show a message, its parent
    // has to be activated as well as the text set.
    message->gameObject()->SetActive(false);

    // Top right: pause, and the control-scheme chooser under it.
    h.pauseButton = MakeButton("PauseButton", screen, at::topRight, {-20.0f, -20.0f}, {84.0f, 84.0f}, palette::info,
                               "");
    Box("Icon", h.pauseButton->transform(), at::centre, {0.0f, 0.0f}, {52.0f, 52.0f}, palette::text)->sprite = art::Pause();
    // A row left of pause, clear of the pedals and the nitro below.
    Image* chooser = Box("ControlChooser", screen, at::topRight, {-118.0f, -20.0f}, {330.0f, 84.0f}, palette::chip);
    // Pause covers the 84 units that end 20 from the right edge, so its left side is 104 in; this
    // box stops at 118 and leaves a gap of 14.
    chooser->cornerRadius = 16.0f;
    Label("Caption", chooser->transform(), at::top, {0.0f, -2.0f}, {330.0f, 20.0f}, "CONTROLS", 15,
          TextAlignment::MiddleCenter, palette::muted);
    h.buttonsChoice = MakeButton("ButtonsControl", chooser->transform(), at::bottomLeft, {8.0f, 6.0f}, {100.0f, 54.0f},
                                 palette::track, "ARROWS", 18);
    h.tiltChoice = MakeButton("TiltControl", chooser->transform(), at::bottom, {0.0f, 6.0f}, {100.0f, 54.0f},
                              palette::track, "TILT", 18);
    h.steeringChoice = MakeButton("SteeringControl", chooser->transform(), at::bottomRight, {-8.0f, 6.0f},
                                  {100.0f, 54.0f}, palette::track, "WHEEL", 18);
    // The buttons' own background images are kept separately, so that the selected scheme can be
    // marked on them.
    h.buttonsImage = h.buttonsChoice->GetComponent<Image>();
    h.tiltImage = h.tiltChoice->GetComponent<Image>();
    h.steeringImage = h.steeringChoice->GetComponent<Image>();

    // Driving controls: steering bottom left, pedals bottom right, where the thumbs rest.
    GameObject* controls = Fill("DriveControls", screen);
    // Both arrow pads sit under one full-size parent, so the view can switch the pair with a
    // single object.
    GameObject* arrows = Fill("Arrows", controls->transform());
    const Color steer{0.3f, 0.36f, 0.5f, 0.75f};
    // The slots of driveButtons have a fixed meaning that differs from the order of creation here:
    // 0 race, 1 brake, 2 left, 3 right, 4 nitro. The keyboard input below reads them by the same
    // numbers.
    h.driveButtons[2] = Pedal("Left", arrows->transform(), at::bottomLeft, {30.0f, 30.0f}, {150.0f, 150.0f}, steer,
                              "<", DriveButtonRole::Left, art::ArrowLeft());
    h.driveButtons[3] = Pedal("Right", arrows->transform(), at::bottomLeft, {200.0f, 30.0f}, {150.0f, 150.0f}, steer,
                              ">", DriveButtonRole::Right, art::Arrow());
    GameObject* wheel = Node("SteeringWheel", controls->transform(), at::bottomLeft, {30.0f, 30.0f}, {250.0f, 250.0f});
    auto* wheelBack = wheel->AddComponent<Image>();
    wheelBack->color = Color(0.04f, 0.05f, 0.09f, 0.6f);
    wheelBack->sprite = art::Disc();
    Box("Rim", wheel->transform(), at::centre, {0.0f, 0.0f}, {220.0f, 220.0f}, Color(0.9f, 0.92f, 0.98f, 0.9f))->sprite =
        art::Wheel();
    h.steeringWheel = wheel->AddComponent<SteeringWheel>();
    // The starting state is arrows on and wheel off, the look of the on-screen button scheme;
    // DriveControlsView corrects it for other schemes when its Update first runs.
    wheel->SetActive(false);
    h.driveButtons[0] = Pedal("Race", controls->transform(), at::bottomRight, {-30.0f, 30.0f}, {150.0f, 210.0f},
                              Color(0.2f, 0.74f, 0.3f, 0.8f), "GAS", DriveButtonRole::Race);
    h.driveButtons[1] = Pedal("Brake", controls->transform(), at::bottomRight, {-200.0f, 30.0f}, {150.0f, 150.0f},
                              Color(0.88f, 0.22f, 0.2f, 0.8f), "BRAKE", DriveButtonRole::Brake);
    // Centred over the gas pedal: that one is 150 wide with its edge 30 in, this one 120 wide and
    // 45 in, so both centres are 105 from the side. Gas ends at a height of 240, leaving 20
    // between them.
    h.driveButtons[4] = Pedal("Nitro", controls->transform(), at::bottomRight, {-45.0f, 260.0f}, {120.0f, 120.0f},
                              Color(0.16f, 0.5f, 0.92f, 0.8f), "N2O", DriveButtonRole::Nitro);
    // The keyboard gets the same five button objects the touch controls use, so both kinds of
    // input end in one set of DriveButtons.
    auto* keys = controls->AddComponent<KeyboardDriveInput>();
    keys->raceButton = h.driveButtons[0];
    keys->brakeButton = h.driveButtons[1];
    keys->leftButton = h.driveButtons[2];
    keys->rightButton = h.driveButtons[3];
    keys->nitroButton = h.driveButtons[4];
    // The view belongs on the common parent, not on the arrows or the wheel: it switches those two
    // off itself, and it has to keep running to switch them back on. Hiding the driving screen
    // disables it, and driver input with it.
    auto* view = controls->AddComponent<DriveControlsView>();
    view->arrows = arrows;
    view->wheel = wheel;
}

// The fuel gauge shows while the attendant fills the tank, when the driving screen is hidden:
// it hangs off the canvas itself, low in the middle, clear of the car. The filled image is the
// object that shows; a frame drawn over it marks the full length.
void BuildFuelBar(GameHud& h, Transform* canvas) {
    GameObject* fuel = Node("FuelBar", canvas, at::bottom, {0.0f, 70.0f}, {520.0f, 56.0f});
    h.fuelFillImage = fuel->AddComponent<Image>();
    h.fuelFillImage->color = palette::warn;
    // A filled image is revealed from the side by its fill amount instead of being resized, so the
    // children keep their places while the level rises.
    h.fuelFillImage->type = ImageType::Filled;
    h.fuelFillImage->fillMethod = FillMethod::Horizontal;
    // Starts empty; the value set during refuelling drives it from here.
    h.fuelFillImage->SetFillAmount(0.0f);
    h.fuelFillImage->raycastTarget = false;
    const Color frame = palette::text;
    // The four strips are separate images, so the fill amount does not cut them: at zero fill the
    // frame still outlines the full 520 by 56.
    Box("FrameTop", fuel->transform(), at::top, {0.0f, 0.0f}, {520.0f, 4.0f}, frame);
    Box("FrameBottom", fuel->transform(), at::bottom, {0.0f, 0.0f}, {520.0f, 4.0f}, frame);
    Box("FrameLeft", fuel->transform(), at::left, {0.0f, 0.0f}, {4.0f, 56.0f}, frame);
    Box("FrameRight", fuel->transform(), at::right, {0.0f, 0.0f}, {4.0f, 56.0f}, frame);
    Label("Caption", fuel->transform(), at::centre, {0.0f, 0.0f}, {500.0f, 48.0f}, "FUEL", 28);
    fuel->SetActive(false);
}

void BuildObjective(GameHud& h, Transform* canvas) {
    // The text is empty at build time because the objective depends on the level; START is the
    // dialog's only button.
    h.objectivePanel = Dialog("ObjectivePanel", canvas, {980.0f, 380.0f}, "MISSION");
    Transform* card = CardOf(h.objectivePanel);
    // Wrapped, and shrunk only if a long (or translated) objective would leave the card.
    h.objectiveText = Label("Objective", card, at::centre, {0.0f, 14.0f}, {920.0f, 170.0f}, "", 30);
    h.objectiveText->wrap = true;
    h.objectiveText->bestFit = true;
    h.objectiveText->minFontSize = 22;
    h.startButton = MakeButton("StartButton", card, at::bottom, {0.0f, 30.0f}, {300.0f, 86.0f}, palette::go, "START",
                               40);
    h.objectivePanel->SetActive(false);
}

void BuildTicketWidgets(GameHud& h, Transform* canvas) {
    h.pay = MakeButton("PayButton", canvas, at::bottom, {0.0f, 60.0f}, {340.0f, 100.0f}, palette::coin,
                       "PAY 100 COINS", 32);
    // The light coin colour needs dark lettering, so the caption's default colour is replaced.
    h.pay->GetComponentInChildren<Text>()->color = Color(0.12f, 0.1f, 0.05f, 1.0f);
    // Two handles to one thing: the Button is for wiring clicks, its object for showing and
    // hiding. The same pairing is used for the double reward and for closing the not-enough-coins
    // dialog.
    h.payButton = h.pay->gameObject();
    h.payButton->SetActive(false);
}

// One wash on the choice card: the whole tile is the button, its name on top, what it does in
// the middle and the price on a coin-coloured strip at the bottom.
Button* WashOption(std::string_view name, Transform* card, float x, Color color, std::string_view title,
                   std::string_view detail, std::string_view price) {
    // Built with an empty caption, since the tile brings its own three texts. Name, detail and
    // price are plain strings, so a price given here only labels the tile and charges nothing.
    Button* option = MakeButton(name, card, at::centre, {x, -20.0f}, {300.0f, 200.0f}, color, "");
    Transform* tile = option->transform();
    Label("Name", tile, at::top, {0.0f, -14.0f}, {280.0f, 44.0f}, title, 32);
    Text* what = Label("Detail", tile, at::centre, {0.0f, 4.0f}, {280.0f, 56.0f}, detail, 22);
    what->wrap = true;
    what->bestFit = true;
    what->minFontSize = 16;
    Image* strip = Box("PriceStrip", tile, at::bottom, {0.0f, 12.0f}, {220.0f, 50.0f}, palette::chip);
    Label("Price", strip->transform(), at::centre, {0.0f, 0.0f}, {220.0f, 50.0f}, price, 30,
          TextAlignment::MiddleCenter, palette::coin);
    return option;
}

// A square tool button on a 64-pixel grid of the tool bar.
PaintToolButton* ToolButton(std::string_view name, Transform* tools, int column, int row, Color color) {
    // Cells are 56 wide on a step of 64. Columns 0, 1 and 2 start at 8, 72 and 136, and the last
    // ends at 192, which leaves the same margin of 8 in the 200-wide bar. Rows go down from 0: row
    // 2 is at -128.
    GameObject* object = Node(name, tools, at::topLeft, {8.0f + 64.0f * float(column), -64.0f * float(row)},
                              {56.0f, 56.0f});
    object->AddComponent<Image>()->color = color;
    return object->AddComponent<PaintToolButton>();
}

void BuildPaintTools(GameHud& h, Transform* tools) {
    const std::array<Color, 6> colors = {Color(0.9f, 0.14f, 0.12f, 1.0f), Color(1.0f, 0.82f, 0.1f, 1.0f),
                                         Color(0.16f, 0.72f, 0.26f, 1.0f), Color(0.14f, 0.42f, 0.92f, 1.0f),
                                         Color(0.96f, 0.96f, 0.96f, 1.0f), Color(0.08f, 0.08f, 0.1f, 1.0f)};
    // Six colours fill rows 0 and 1, three to a row: index 4 lands in column 1 of row 1. The
    // position in paintColorButtons is the colour's index.
    for (std::size_t i = 0; i < colors.size(); ++i) {
        h.paintColorButtons.push_back(
            ToolButton("Color" + std::to_string(i), tools, int(i % 3), int(i / 3), colors[i]));
    }
    const std::array<const char*, 3> sizes = {"S", "M", "L"};
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        PaintToolButton* size = ToolButton(std::string("Size") + sizes[i], tools, int(i), 2, palette::track);
        // The letter grows with the size it stands for: 20, 28 and 36.
        Label("Text", size->transform(), at::centre, {0.0f, 0.0f}, {56.0f, 56.0f}, sizes[i], 20 + 8 * int(i));
        h.paintSizeButtons.push_back(size);
    }
    // The first two stickers come free; a rewarded video unlocks the others for this level.
    const std::array<const char*, 5> stickers = {"STAR", "FLAME", "STRIPE", "7", "HEART"};
    for (std::size_t i = 0; i < stickers.size(); ++i) {
        // Stickers begin at row 3, below two rows of colours and one of sizes. The fifth, index 4,
        // goes to column 1 of row 4, whose top is at -256.
        const int column = int(i % 3), row = 3 + int(i / 3);
        GameObject* object = Node("Sticker" + std::to_string(i), tools, at::topLeft,
                                  {8.0f + 64.0f * float(column), -64.0f * float(row)}, {56.0f, 56.0f});
        object->AddComponent<Image>()->color = palette::info;
        // Child 0 is the lock mark; the unlock reward hides it.
        Image* lock = Box("Lock", object->transform(), at::centre, {0.0f, 0.0f}, {56.0f, 56.0f},
                          Color(0.0f, 0.0f, 0.0f, 0.6f));
        Label("Text", lock->transform(), at::bottom, {0.0f, 2.0f}, {56.0f, 20.0f}, "LOCK", 14,
              TextAlignment::MiddleCenter, palette::title);
        Label("Text", object->transform(), at::top, {0.0f, -4.0f}, {56.0f, 24.0f}, stickers[i], 14);
        // Indices 0 and 1 are free; 2, 3 and 4 start locked.
        const bool locked = i >= 2;
        // The offer button goes first, so while the tool is locked a press (or a tool's click)
        // reaches the offer and not the refusing tool button.
        h.stickerOfferButtons.push_back(locked ? object->AddComponent<Button>() : nullptr);
        auto* tool = object->AddComponent<PaintToolButton>();
        // Lock state and lock mark are set together: a locked tool keeps the mark visible, a free
        // one has it hidden. The mark exists on both kinds, so child 0 means the same thing on
        // every sticker.
        if (locked) tool->Lock();
        else lock->gameObject()->SetActive(false);
        // Grows in step with stickerOfferButtons, which gets a null for a free sticker instead of
        // being skipped. One index therefore finds the tool and its offer in both lists.
        h.stickerButtons.push_back(tool);
    }
}

// Dragging along the bottom band turns the view; painting stays off while it does.
void BuildPaintDragBand(GameHud& h, Transform* panel) {
    Image* band = Box("DragArea", panel, at::bottomLeft, {20.0f, 20.0f}, {980.0f, 120.0f}, palette::chip, true);
    Label("Text", band->transform(), at::centre, {0.0f, 0.0f}, {900.0f, 40.0f}, "DRAG HERE TO TURN THE CAR", 26,
          TextAlignment::MiddleCenter, palette::muted);
    // The band itself is the drag area, so a drag that starts elsewhere on the paint screen does
    // not turn the view through it.
    h.makeoverDragArea = band->gameObject()->AddComponent<DragArea>();
    // The hint: a drawn hand over the band, sliding to and fro, and what it means beside it,
    // clear of the whole sweep so the hand never hides the words.
    GameObject* hint = Node("TutorialHand", band->transform(), at::top, {0.0f, 134.0f}, {660.0f, 130.0f});
    Image* caption = Box("Caption", hint->transform(), at::right, {0.0f, 10.0f}, {360.0f, 56.0f}, palette::title);
    caption->cornerRadius = 16.0f;
    Label("Text", caption->transform(), at::centre, {0.0f, 0.0f}, {340.0f, 50.0f}, "SWIPE TO LOOK AROUND", 26,
          TextAlignment::MiddleCenter, Color(0.1f, 0.1f, 0.15f, 1.0f))
        ->bestFit = true;
    Image* hand = Box("Hand", hint->transform(), at::left, {10.0f, -10.0f}, {110.0f, 110.0f}, palette::text);
    hand->sprite = art::Hand();
    // SwipeHint moves the hand alone; it gets the hand's rectangle while the component sits on the
    // parent, so the caption stays still.
    hint->AddComponent<SwipeHint>()->hand = hand->GetComponent<UIRect>();
    h.tutorialHand = hint;
    // Hiding the parent hides hand and caption together, and a hint in this state waits until it
    // is asked for.
    h.tutorialHand->SetActive(false);
}

void BuildServicePlaceholders(GameHud& h, Transform* canvas) {
    // Wash choice: the two options with their prices.
    h.cleaningOptionPanel = Dialog("CleaningOptionPanel", canvas, {760.0f, 380.0f}, "CHOOSE A WASH");
    Transform* card = CardOf(h.cleaningOptionPanel);
    // Index 0 is the simple wash and 1 the shine wash; WireGameHud passes those same numbers to
    // CleaningOption, so swapping them would sell the wrong wash.
    h.cleaningButtons[0] = WashOption("SimpleWash", card, -180.0f, palette::info, "SIMPLE WASH", "Shower and brushes",
                                      "20 COINS");
    h.cleaningButtons[1] = WashOption("ShineWash", card, 180.0f, palette::video, "SHINE WASH",
                                      "Shower, foam and brushes", "50 COINS");
    h.cleaningOptionPanel->SetActive(false);

    // The makeover's tool bar sits on the right so the orbit camera keeps the rest of the screen.
    h.paintPanel = Fill("PaintPanel", canvas);
    h.paintPanel->AddComponent<FocusPanel>();
    // The band ends at x 1000. On the 1280-wide design the tool bar starts at 1040, 220 wide and
    // 20 from the edge, so the two stay apart.
    BuildPaintDragBand(h, h.paintPanel->transform());
    Image* bar = Box("ToolBar", h.paintPanel->transform(), at::right, {-20.0f, 0.0f}, {220.0f, 600.0f}, palette::card);
    Label("Title", bar->transform(), at::top, {0.0f, -16.0f}, {200.0f, 40.0f}, "MAKEOVER", 30,
          TextAlignment::MiddleCenter, palette::title);
    GameObject* tools = Node("Tools", bar->transform(), at::centre, {0.0f, 0.0f}, {200.0f, 400.0f});
    // The tools get a centred node of 200 by 400 inside the bar, which is 600 high: the title fits
    // above it and DONE below.
    BuildPaintTools(h, tools->transform());
    h.doneMakeoverButton = MakeButton("DoneButton", bar->transform(), at::bottom, {0.0f, 20.0f}, {180.0f, 76.0f},
                                      palette::go, "DONE", 34);
    h.paintPanel->SetActive(false);

    // Attached to the canvas after the paint panel, so the offer opens over the makeover screen
    // and can be hidden without closing it.
    h.freeStickerPanel = Dialog("FreeStickerPanel", canvas, {680.0f, 360.0f}, "FREE STICKER");
    card = CardOf(h.freeStickerPanel);
    Label("Message", card, at::centre, {0.0f, 30.0f}, {640.0f, 60.0f}, "Watch a video to unlock this sticker", 28);
    h.freeStickerButton = MakeButton("WatchButton", card, at::bottom, {0.0f, 30.0f}, {340.0f, 86.0f}, palette::video,
                                     "WATCH VIDEO", 32);
    h.closeStickerButton = MakeButton("CloseButton", card, at::topRight, {-10.0f, -10.0f}, {64.0f, 64.0f},
                                      palette::stop, "X", 34);
    h.freeStickerPanel->SetActive(false);
}

void BuildNotEnoughCoins(GameHud& h, Transform* canvas) {
    h.notEnoughCoinsPanel = Dialog("NotEnoughCoinsPanel", canvas, {700.0f, 380.0f}, "NOT ENOUGH COINS",
                                   palette::stop);
    Transform* card = CardOf(h.notEnoughCoinsPanel);
    Label("Message", card, at::centre, {0.0f, 40.0f}, {660.0f, 50.0f}, "The ticket costs 100 coins.", 30);
    h.coinPackButton = MakeButton("CoinPackButton", card, at::bottom, {0.0f, 34.0f}, {440.0f, 90.0f}, palette::video,
                                  "GET 1000 COINS - VIDEO", 30);
    h.closeNotEnough = MakeButton("CrossButton", card, at::topRight, {-10.0f, -10.0f}, {64.0f, 64.0f}, palette::stop,
                                  "X", 34);
    // Kept beside the Button so that the cross can be shown or hidden on its own while the dialog
    // stays open.
    h.crossButtonNotEnough = h.closeNotEnough->gameObject();
    h.notEnoughCoinsPanel->SetActive(false);
}

void BuildPause(GameHud& h, Transform* canvas) {
    h.pausePanel = Dialog("PausePanel", canvas, {520.0f, 470.0f}, "PAUSED");
    Transform* card = CardOf(h.pausePanel);
    // The three buttons are 86 high and 110 apart, so 24 stays free between them; the last one
    // ends at -426 inside a card 470 high.
    h.resumeButton = MakeButton("ResumeButton", card, at::top, {0.0f, -120.0f}, {360.0f, 86.0f}, palette::go, "RESUME",
                                36);
    h.pauseRestartButton = MakeButton("RestartButton", card, at::top, {0.0f, -230.0f}, {360.0f, 86.0f}, palette::warn,
                                      "RESTART", 36);
    h.pauseHomeButton = MakeButton("HomeButton", card, at::top, {0.0f, -340.0f}, {360.0f, 86.0f}, palette::info,
                                   "HOME", 36);
    h.pausePanel->SetActive(false);
}

void BuildFail(GameHud& h, Transform* canvas) {
    h.missionFailPanel = Dialog("MissionFailPanel", canvas, {780.0f, 500.0f}, "LEVEL FAILED", palette::stop);
    Transform* card = CardOf(h.missionFailPanel);
    // The reason is empty until a level fails. It may shrink from 30 to 18, so a long one still
    // fits on the line.
    h.failReasonText = Label("Reason", card, at::top, {0.0f, -94.0f}, {700.0f, 44.0f}, "", 30,
                             TextAlignment::MiddleCenter, palette::text);
    h.failReasonText->bestFit = true;
    h.failReasonText->minFontSize = 18;
    h.coinsTextGameover = Label("Coins", card, at::top, {0.0f, -142.0f}, {700.0f, 40.0f}, "Coins: 0", 30,
                                TextAlignment::MiddleCenter, palette::coin);
    // The continue offer: a ring that runs down around the seconds left, and the button.
    GameObject* offer = Node("ContinueOffer", card, at::centre, {0.0f, -30.0f}, {560.0f, 140.0f});
    // A full ring in the track colour lies under the coin-coloured one; as the upper ring empties,
    // the track shows how much time has gone.
    Box("RingTrack", offer->transform(), at::left, {0.0f, 0.0f}, {130.0f, 130.0f}, palette::track)->sprite = art::Ring();
    GameObject* ring = Node("Ring", offer->transform(), at::left, {0.0f, 0.0f}, {130.0f, 130.0f});
    h.continueFillImage = ring->AddComponent<Image>();
    h.continueFillImage->sprite = art::Ring();
    h.continueFillImage->color = palette::coin;
    h.continueFillImage->type = ImageType::Filled;
    // The radial fill makes the ring run down around its centre, where the horizontal fill of the
    // fuel bar empties along a line.
    h.continueFillImage->fillMethod = FillMethod::Radial360;
    h.continueFillImage->raycastTarget = false;
    // Starting 15 in and 100 wide, the number is centred at 65, the middle of the 130-wide ring.
    h.continueTextFail = Label("Countdown", offer->transform(), at::left, {15.0f, 0.0f}, {100.0f, 100.0f}, "5", 54,
                               TextAlignment::MiddleCenter, palette::title);
    // The offer is 560 wide: the ring takes the first 130, this button the last 390, and 40 stays
    // free between them.
    h.continueButtonFail = MakeButton("ContinueButton", offer->transform(), at::right, {0.0f, 0.0f}, {390.0f, 100.0f},
                                      palette::video, "CONTINUE - VIDEO", 32);
    h.failHomeButton = MakeButton("HomeButton", card, at::bottom, {-150.0f, 30.0f}, {260.0f, 86.0f}, palette::info,
                                  "HOME", 36);
    h.failRestartButton = MakeButton("RestartButton", card, at::bottom, {150.0f, 30.0f}, {260.0f, 86.0f},
                                     palette::warn, "RESTART", 36);
    h.missionFailPanel->SetActive(false);
}

void BuildWin(GameHud& h, Transform* canvas) {
    h.missionCompletePanel = Dialog("MissionCompletePanel", canvas, {800.0f, 560.0f}, "LEVEL COMPLETE!",
                                    palette::title);
    Transform* card = CardOf(h.missionCompletePanel);
    // The three figures show zeros as sample text, with their wording included; whoever updates
    // them replaces the whole line, not only the number.
    h.coinsEarnedText = Label("CoinsEarned", card, at::top, {0.0f, -104.0f}, {700.0f, 48.0f}, "Coins Earned: 0", 32);
    h.levelCompleteRewardText = Label("LevelReward", card, at::top, {0.0f, -156.0f}, {700.0f, 48.0f},
                                      "Level Complete Reward: 0", 32);
    h.coinsTextGameComplete = Label("TotalCoins", card, at::top, {0.0f, -208.0f}, {700.0f, 48.0f}, "Total Coins: 0",
                                    32, TextAlignment::MiddleCenter, palette::coin);
    // The caption says triple although the field is called doubleReward; the label is fixed text
    // and has no influence on what the operation pays.
    h.doubleReward = MakeButton("DoubleRewardButton", card, at::top, {0.0f, -284.0f}, {440.0f, 86.0f},
                                palette::video, "TRIPLE COINS - VIDEO", 30);
    h.doubleRewardButton = h.doubleReward->gameObject();
    // Three buttons of 220 with centres 250 apart leave gaps of 30 and span 720 of the 800-wide
    // card.
    h.winHomeButton = MakeButton("HomeButton", card, at::bottom, {-250.0f, 30.0f}, {220.0f, 86.0f}, palette::info,
                                 "HOME", 34);
    h.winRestartButton = MakeButton("RestartButton", card, at::bottom, {0.0f, 30.0f}, {220.0f, 86.0f}, palette::warn,
                                    "RESTART", 34);
    h.nextButton = MakeButton("NextButton", card, at::bottom, {250.0f, 30.0f}, {220.0f, 86.0f}, palette::go, "NEXT",
                              34);
    h.missionCompletePanel->SetActive(false);
}

void BuildRateUs(GameHud& h, Transform* canvas) {
    h.rateUsPanel = Dialog("RateUsPanel", canvas, {720.0f, 440.0f}, "RATE US");
    Transform* card = CardOf(h.rateUsPanel);
    Label("Message", card, at::top, {0.0f, -100.0f}, {680.0f, 44.0f}, "Enjoying the drive? Tell us!", 30,
          TextAlignment::MiddleCenter, palette::muted);
    GameObject* stars = Node("Stars", card, at::centre, {0.0f, 0.0f}, {540.0f, 96.0f});
    for (int i = 0; i < 5; ++i) {
        // Stars are 92 wide on a step of 110, starting at 4: the fifth covers 444 to 536, so the
        // row keeps a margin of 4 at both ends of the 540. Names count from 1, the arrays from 0.
        Button* star = MakeButton("Star" + std::to_string(i + 1), stars->transform(), at::left,
                                  {float(i) * 110.0f + 4.0f, 0.0f}, {92.0f, 92.0f}, palette::coin, "");
        // The star is drawn by the button's own background image. That same image goes into
        // starsImage, so the rating can recolour it without touching the button.
        star->GetComponent<Image>()->sprite = art::Star();
        h.starButtons[std::size_t(i)] = star;
        h.starsImage[std::size_t(i)] = star->GetComponent<Image>();
    }
    h.rateLaterButton = MakeButton("RateLaterButton", card, at::bottom, {-150.0f, 30.0f}, {260.0f, 86.0f},
                                   palette::track, "LATER", 34);
    h.rateNowButton = MakeButton("RateNowButton", card, at::bottom, {150.0f, 30.0f}, {260.0f, 86.0f}, palette::go,
                                 "RATE NOW", 34);
    h.rateUsPanel->SetActive(false);
}

void BuildCoinAnimations(GameHud& h, Transform* canvas) {
    // Drawn over everything, beside the balance chip; they never take the pointer.
    GameObject* layer = Fill("CoinAnimations", canvas);
    for (int i = 0; i < 3; ++i) {
        // Three copies, each 22 lower than the one before (-20, -42, -64), let several rewards
        // appear at once. Their x of 270 is just past the balance chip, which ends at 260.
        Text* pop = Label("CoinAnim" + std::to_string(i), layer->transform(), at::topLeft,
                          {270.0f, -20.0f - 22.0f * float(i)}, {160.0f, 50.0f}, "+100", 36,
                          TextAlignment::MiddleLeft, palette::coin);
        pop->gameObject()->SetActive(false);
        h.coinAnims.push_back(pop->gameObject());
    }
    // Starts where the first gain appears, but in the warning colour, so a payment reads as a loss
    // at the same spot.
    Text* cut = Label("CoinCutAnim", layer->transform(), at::topLeft, {270.0f, -20.0f}, {160.0f, 50.0f}, "-100", 36,
                      TextAlignment::MiddleLeft, palette::stop);
    h.coinCutAnim = cut->gameObject();
    h.coinCutAnim->SetActive(false);
    Image* gift = Box("CoinsGiftAnim", layer->transform(), at::centre, {0.0f, 40.0f}, {420.0f, 120.0f}, palette::card);
    Label("Text", gift->transform(), at::centre, {0.0f, 0.0f}, {400.0f, 110.0f}, "GIFT +1000", 56,
          TextAlignment::MiddleCenter, palette::coin);
    // The whole card is the switchable object, so the background appears and goes with the words.
    h.coinsGiftAnim = gift->gameObject();
    h.coinsGiftAnim->SetActive(false);
}

} // namespace

GameHud BuildGameHud() {
    GameHud h;
    // The event system is an object of its own beside the canvas. Every call creates another pair,
    // so one call belongs to one scene.
    GameObject::Create("EventSystem")->AddComponent<UIEventSystem>();
    h.canvas = GameObject::Create("Canvas");
    h.canvas->AddComponent<UIRect>()->Stretch();
    // Designed on 1280x720; at 4:3 the canvas grows taller and at 21:9 wider, so nothing pinned
    // to one corner slides under what is pinned to another.
    h.canvas->AddComponent<Canvas>()->screenMatchMode = ScreenMatchMode::Expand;
    Transform* canvas = h.canvas->transform();
    // The driving screen comes first and so lies at the bottom; dialogs follow and cover it, and
    // the coin effects come after all of them. A new dialog belongs before BuildCoinAnimations if
    // coins are to fly over it.
    BuildDrivingScreen(h, canvas);
    BuildFuelBar(h, canvas);
    BuildTicketWidgets(h, canvas);
    BuildObjective(h, canvas);
    BuildServicePlaceholders(h, canvas);
    BuildNotEnoughCoins(h, canvas);
    BuildPause(h, canvas);
    BuildFail(h, canvas);
    BuildWin(h, canvas);
    BuildRateUs(h, canvas);
    BuildCoinAnimations(h, canvas);
    // Last, so the wash bay's blink covers every widget; clear until a blink drives its alpha.
    h.blackScreen = Fill("BlackScreen", canvas)->AddComponent<Image>();
    h.blackScreen->color = Color(0.0f, 0.0f, 0.0f, 0.0f);
    // Without this the full-screen image, though invisible, would lie on top of everything and
    // take the presses meant for the buttons below.
    h.blackScreen->raycastTarget = false;
    h.canvas->AddComponent<KeyShortcutRouter>();
    // The struct is returned by value, with plain pointers into the scene; they are good only as
    // long as the canvas lives.
    return h;
}

} // namespace rs

namespace rs {

namespace {

void Click() {
    // Silent when the scene has no SoundManager, so buttons work without sound.
    if (SoundManager* sound = SoundManager::instance.get()) sound->PlayOneShotClip(sound->buttonClickClip);
}

// The operation runs on the live controller only; a click that outlives it does nothing.
template <class F> void On(Button* button, GameManager& manager, bool click, F operation) {
    // An absent button is skipped, which lets callers pass optional entries such as the null
    // offers of free stickers.
    if (!button) return;
    Ref<GameManager> target(&manager);
    button->onClick.AddListener([target, click, operation] {
        GameManager* m = target.get();
        if (!m) return;
        // The flag is for operations that make no sound themselves; passing true for one that does
        // would be heard as two clicks.
        if (click) Click();
        operation(*m);
    });
}

// Home and restart play the click themselves only from the pause menu; from the result panels
// the button supplies it, so every press clicks exactly once.
template <class F> void OnLeave(Button* button, GameManager& manager, F operation) {
    if (!button) return;
    Ref<GameManager> target(&manager);
    button->onClick.AddListener([target, operation] {
        GameManager* m = target.get();
        if (!m) return;
        // The pause state is read at the moment of the press and before the operation runs, since
        // the operation may change it. In pause the button stays quiet and leaves the sound to
        // Home or Restart.
        if (!m->isPaused) Click();
        operation(*m);
    });
}

void Shortcut(Button* button, KeyRole role, int priority = 0) {
    if (!button) return;
    // Each call adds a separate component, so one button may answer to two roles: resumeButton
    // gets both Submit and Cancel below.
    auto* key = button->gameObject()->AddComponent<KeyShortcut>();
    key->role = role;
    key->priority = priority;
}

// Enter takes the screen's way forward, Esc its way back; a card's own close button comes
// before the pause button still showing around it.
void WireKeyShortcuts(const GameHud& h) {
    // Many buttons share the role because they belong to different screens. On the wash card Enter
    // picks index 0, the simple wash; on the fail panel it restarts.
    for (Button* forward : {h.startButton, h.resumeButton, h.nextButton, h.failRestartButton, h.rateNowButton,
                            h.pay, h.cleaningButtons[0], h.doneMakeoverButton}) {
        Shortcut(forward, KeyRole::Submit);
    }
    for (Button* back : {h.pauseButton, h.resumeButton, h.winHomeButton, h.failHomeButton}) {
        Shortcut(back, KeyRole::Cancel);
    }
    // Priority 1 beats the 0 the pause button gets by default. With equal priorities, Esc on such
    // a card could open the pause menu instead of closing it.
    for (Button* close : {h.closeStickerButton, h.closeNotEnough, h.rateLaterButton}) {
        Shortcut(close, KeyRole::Cancel, 1);
    }
}

} // namespace

void WireGameHud(const GameHud& h, GameManager& manager) {
    // Call once for each HUD: a repeat would add every shortcut and listener again, so one press
    // would act twice. The struct itself need not outlive the call, since listeners hold a
    // reference to the manager and not to h.
    WireKeyShortcuts(h);
    On(h.startButton, manager, true, [](GameManager& m) { m.StartGame(); });
    // These operations play the click themselves.
    On(h.buttonsChoice, manager, false, [](GameManager& m) { m.SetButtonsControl(); });
    On(h.tiltChoice, manager, false, [](GameManager& m) { m.SetTiltControl(); });
    On(h.steeringChoice, manager, false, [](GameManager& m) { m.SetSteeringnsControl(); });
    On(h.pauseButton, manager, false, [](GameManager& m) { m.Pause(); });
    On(h.resumeButton, manager, false, [](GameManager& m) { m.Resume(); });

    // The same operation serves the three places it can be reached from; only the click sound
    // differs, and OnLeave settles that at press time.
    for (Button* home : {h.pauseHomeButton, h.winHomeButton, h.failHomeButton}) {
        OnLeave(home, manager, [](GameManager& m) { m.Home(); });
    }
    for (Button* restart : {h.pauseRestartButton, h.winRestartButton, h.failRestartButton}) {
        OnLeave(restart, manager, [](GameManager& m) { m.Restart(); });
    }
    On(h.nextButton, manager, true, [](GameManager& m) { m.Next(); });

    // The reward operations get their click here, because the button is the only thing in this
    // wiring that supplies it.
    On(h.doubleReward, manager, true, [](GameManager& m) { m.DoubleReward(); });
    On(h.continueButtonFail, manager, true, [](GameManager& m) { m.AddTime(); });
    On(h.coinPackButton, manager, true, [](GameManager& m) { m.RewardCoinPack(); });
    On(h.freeStickerButton, manager, true, [](GameManager& m) { m.FreeStickers(); });
    On(h.closeStickerButton, manager, true, [](GameManager& m) { m.CloseStickerPanel(); });

    for (int i = 0; i < 5; ++i) {
        // The listener captures the count by value, one higher than the index: the first star
        // sends 1 and the fifth 5. Capturing the loop variable by reference would leave it
        // dangling after the loop.
        On(h.starButtons[std::size_t(i)], manager, true, [stars = i + 1](GameManager& m) { m.RateStars(stars); });
    }
    On(h.rateNowButton, manager, true, [](GameManager& m) { m.RateNow(); });
    On(h.rateLaterButton, manager, true, [](GameManager& m) { m.RateLater(); });

    On(h.pay, manager, true, [](GameManager& m) { m.PayTicket(); });
    On(h.closeNotEnough, manager, true, [](GameManager& m) { m.CloseNotEnoughCoinsPanel(); });
    On(h.cleaningButtons[0], manager, true, [](GameManager& m) { m.CleaningOption(0); });
    On(h.cleaningButtons[1], manager, true, [](GameManager& m) { m.CleaningOption(1); });
    On(h.doneMakeoverButton, manager, true, [](GameManager& m) { m.DoneMakeover(); });
    for (std::size_t i = 0; i < h.stickerButtons.size(); ++i) {
        // Every sticker is added, free ones too, so the manager's list keeps the sticker
        // numbering. The index given to OpenStickerPanel below is then valid for it, provided the
        // list was empty before.
        manager.paintToolButtons.push_back(h.stickerButtons[i]->gameObject());
        // For stickers 0 and 1 the offer is null and On returns at once; 2, 3 and 4 open the panel
        // with their own number.
        On(h.stickerOfferButtons[i], manager, true, [i](GameManager& m) { m.OpenStickerPanel(int(i)); });
    }
}

} // namespace rs
