/*
 * Builds the main page, the mode choice and the quit and policy dialogs, and stores their panels,
 * texts and buttons in HomeScreen. Apart from the language list, which opens and closes itself, no
 * button gets a click handler here; the stored buttons are bound later by the scene's wiring. The
 * main page is left showing, while the other three are hidden at the end of their builders. Node
 * names matter beyond this code, because the localisation table finds captions by path.
 */
#include "content/home/MainMenuPanels.h"

#include <string>

#include "content/home/HomeScreen.h"
#include "content/hud/HudWidgets.h"
#include "game/menus/MenuPanels.h"
#include "platform/ui/FocusPanel.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace rs {

using namespace hud;

namespace {

// A caption over a figure in one dark chip: the balance and the experience in the top corner.
Text* Chip(std::string_view name, Transform* parent, Vector2 offset, float width, std::string_view caption,
           Color captionColor) {
    // Both labels take their width from the chip's, keeping 14 free on either side: a chip of 220
    // leaves 192 for the figure.
    Image* chip = Box(name, parent, at::topLeft, offset, {width, 64.0f}, palette::chip);
    Label("Caption", chip->transform(), at::topLeft, {14.0f, -4.0f}, {width - 28.0f, 22.0f}, caption, 18,
          TextAlignment::MiddleLeft, captionColor);
    // The figure is returned because the menu updates it, and it reads 0 until then. The caption
    // is not returned; the localisation table reaches the coin chip's by path.
    return Label("Value", chip->transform(), at::bottomLeft, {14.0f, 4.0f}, {width - 28.0f, 36.0f}, "0", 32,
                 TextAlignment::MiddleLeft);
}

// The language chooser: the chosen language on a button that opens the list under it.
Dropdown* LanguageChooser(Transform* parent) {
    // An offset of 282 clears the two buttons to the right. Settings covers 20 to 170 from the
    // edge and quit 180 to 272, so the three stand 10 apart.
    GameObject* chooser = Node("LanguageDropdown", parent, at::topRight, {-282.0f, -20.0f}, {220.0f, 64.0f});
    chooser->AddComponent<Image>()->color = palette::track;
    auto* dropdown = chooser->AddComponent<Dropdown>();
    Text* caption = Label("Label", chooser->transform(), at::left, {16.0f, 0.0f}, {160.0f, 50.0f}, "", 26,
                          TextAlignment::MiddleLeft);
    dropdown->captionText = caption;
    // Option i shows names[i] and sets value i, so the order of kLanguageNames is the dropdown's
    // numbering.
    std::vector<std::string> names(std::begin(kLanguageNames), std::end(kLanguageNames));
    dropdown->SetOptions(names);
    // The caption was created empty, so the current name has to be put in the box once before
    // anything is chosen.
    dropdown->RefreshShownValue();
    // A see-through button as large as the box, so a click anywhere on it opens the list while the
    // name still shows.
    Button* open = MakeButton("OpenButton", chooser->transform(), at::centre, {0.0f, 0.0f}, {220.0f, 64.0f},
                              Color(0.0f, 0.0f, 0.0f, 0.0f), "");
    // The list starts 68 below the top of the box, 4 under its height of 64. Its own height is
    // written out for five rows of 60 plus 8 and does not follow names.size(), so a further
    // language needs more room here.
    GameObject* list = Node("List", chooser->transform(), at::top, {0.0f, -68.0f}, {220.0f, 60.0f * 5 + 8.0f});
    list->AddComponent<Image>()->color = palette::card;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Options of 56 step by 60, starting 4 below the list's top: the fifth begins at 244 and
        // ends at 300, inside the 308.
        Button* option = MakeButton("Option" + std::to_string(i), list->transform(), at::top,
                                    {0.0f, -4.0f - 60.0f * float(i)}, {212.0f, 56.0f}, palette::track, names[i], 24);
        Ref<Dropdown> target(dropdown);
        Ref<GameObject> shown(list);
        // The two Refs are tested separately, so the list still closes if the dropdown is gone.
        // The index is captured by value, one for each option.
        option->onClick.AddListener([target, shown, i] {
            if (Dropdown* d = target.get()) {
                d->SetValue(int(i));
                d->RefreshShownValue();
            }
            if (GameObject* l = shown.get()) l->SetActive(false);
            MenuPanels::Click();
        });
    }
    list->SetActive(false);
    Ref<GameObject> shown(list);
    // The handler flips the list's present state, so a second click on the box closes it without a
    // choice.
    open->onClick.AddListener([shown] {
        if (GameObject* l = shown.get()) l->SetActive(!l->activeSelf());
        MenuPanels::Click();
    });
    return dropdown;
}

} // namespace

void BuildMainPage(HomeScreen& h) {
    h.mainPanel = Fill("MainPanel", h.root);
    h.mainPanel->AddComponent<FocusPanel>();
    Transform* page = h.mainPanel->transform();

    // The coin chip runs from 20 to 240 and the XP chip starts at 252, leaving 12 between them.
    // Widening the first means moving the second.
    h.coinsText = Chip("CoinsBox", page, {20.0f, -20.0f}, 220.0f, "COINS", palette::coin);
    h.xpText = Chip("XPBox", page, {252.0f, -20.0f}, 180.0f, "XP", palette::muted);

    h.settingsButton = MakeButton("SettingsButton", page, at::topRight, {-20.0f, -20.0f}, {150.0f, 64.0f},
                                  palette::info, "SETTINGS", 24);
    h.quitButton = MakeButton("QuitButton", page, at::topRight, {-180.0f, -20.0f}, {92.0f, 64.0f}, palette::stop,
                              "QUIT", 24);

    Label("Title", page, at::centre, {0.0f, 170.0f}, {900.0f, 110.0f}, "ROADSIDE", 96, TextAlignment::MiddleCenter,
          palette::title);
    Label("Subtitle", page, at::centre, {0.0f, 98.0f}, {900.0f, 40.0f}, "PARK - WASH - FUEL - REPAIR - RESTYLE", 26,
          TextAlignment::MiddleCenter, palette::muted);
    h.playButton = MakeButton("PlayButton", page, at::centre, {0.0f, -20.0f}, {380.0f, 120.0f}, palette::go, "PLAY",
                              60);

    // The secondary row along the bottom; five slots fit a 4:3 screen too.
    const float slot = 178.0f, width = 166.0f;
    // Index 2 is the middle of the row. Slots are 178 apart and buttons 166 wide, so index 0 sits
    // at -356 and index 4 at 356; the row spans 878 with gaps of 12.
    const auto rowButton = [&](const char* name, int index, Color color, const char* caption) {
        return MakeButton(name, page, at::bottom, {slot * float(index - 2), 30.0f}, {width, 84.0f}, color, caption,
                          22);
    };
    h.storeButton = rowButton("StoreButton", 0, palette::coin, "STORE");
    h.storeButton->GetComponent<Image>()->color = palette::warn;
    h.dailyRewardsButton = rowButton("DailyRewardsButton", 1, palette::video, "DAILY");
    h.achievementsButton = rowButton("AchievementsButton", 2, palette::info, "AWARDS");
    // The badge is a child of the awards button so that it moves with it, pushed 8 past the top
    // right corner. BuildHomeScene hands it to the achievements panel.
    h.achievementsNotification = Box("Notification", h.achievementsButton->transform(), at::topRight,
                                     {8.0f, 8.0f}, {28.0f, 28.0f}, palette::stop)->gameObject();
    Label("Mark", h.achievementsNotification->transform(), at::centre, {0.0f, 0.0f}, {28.0f, 28.0f}, "!", 22);
    h.achievementsNotification->SetActive(false);
    h.moreGamesButton = rowButton("MoreGamesButton", 3, palette::track, "MORE GAMES");
    h.rateButton = rowButton("RateButton", 4, palette::go, "RATE US");
    h.privacyButton = MakeButton("PrivacyButton", page, at::bottomLeft, {20.0f, 130.0f}, {150.0f, 40.0f},
                                 palette::chip, "PRIVACY", 18);
    // Last, so its open list lies over the rest of the page.
    h.languageDropdown = LanguageChooser(page);
}

void BuildModePage(HomeScreen& h) {
    h.modePanel = Dialog("ModePanel", h.root, {860.0f, 440.0f}, "CHOOSE A MODE");
    // Content goes on the dialog's inner card and not on the panel itself, and the localisation
    // paths name that card as "Card".
    Transform* card = CardOf(h.modePanel);
    // The button's own caption is left empty because two labels take its place, a large title and
    // a smaller line below. The localisation table finds them under the names "Title" and "Line".
    const auto modeCard = [&](const char* name, float x, Color color, const char* title, const char* line) {
        Button* b = MakeButton(name, card, at::centre, {x, 10.0f}, {380.0f, 200.0f}, color, "");
        Label("Title", b->transform(), at::top, {0.0f, -24.0f}, {360.0f, 60.0f}, title, 44);
        Label("Line", b->transform(), at::bottom, {0.0f, 28.0f}, {360.0f, 60.0f}, line, 22,
              TextAlignment::MiddleCenter, Color(1.0f, 1.0f, 1.0f, 0.85f));
        return b;
    };
    // Cards of 380 centred at -200 and 200 leave 20 between them and 40 to either side of the 860
    // dialog.
    h.freeModeButton = modeCard("FreeModeButton", -200.0f, palette::info, "FREE RIDE", "Roam the complex for 500 s");
    h.challengeModeButton = modeCard("ChallengeButton", 200.0f, palette::go, "CHALLENGE", "35 jobs against the clock");
    h.modeBackButton = MakeButton("BackButton", card, at::bottomLeft, {24.0f, 24.0f}, {200.0f, 70.0f}, palette::track,
                                  "BACK", 28);
    h.garageButton = MakeButton("GarageButton", card, at::bottomRight, {-24.0f, 24.0f}, {200.0f, 70.0f},
                                palette::warn, "GARAGE", 28);
    h.modePanel->SetActive(false);
}

void BuildQuitDialog(HomeScreen& h) {
    h.quitPanel = Dialog("QuitPanel", h.root, {640.0f, 320.0f}, "LEAVE ROADSIDE?");
    Transform* card = CardOf(h.quitPanel);
    Label("Question", card, at::centre, {0.0f, 20.0f}, {600.0f, 60.0f}, "Your progress is saved.", 28);
    // The node names answer the question in the dialog's title, so "NoButton" is the one that
    // reads STAY and "YesButton" the one that quits.
    h.quitNoButton = MakeButton("NoButton", card, at::bottom, {-150.0f, 30.0f}, {250.0f, 86.0f}, palette::go, "STAY",
                                32);
    h.quitYesButton = MakeButton("YesButton", card, at::bottom, {150.0f, 30.0f}, {250.0f, 86.0f}, palette::stop,
                                 "QUIT", 32);
    h.quitPanel->SetActive(false);
}

void BuildPolicyDialog(HomeScreen& h) {
    h.policyPanel = Dialog("PolicyPanel", h.root, {860.0f, 460.0f}, "BEFORE YOU DRIVE");
    Transform* card = CardOf(h.policyPanel);
    // The text runs over three labels 44 apart, each with a text key of its own, so a translation
    // has to be divided into the same three parts.
    Label("Text1", card, at::top, {0.0f, -110.0f}, {800.0f, 40.0f}, "Roadside keeps your progress on this device", 28);
    Label("Text2", card, at::top, {0.0f, -154.0f}, {800.0f, 40.0f}, "and reports anonymous play statistics.", 28);
    Label("Text3", card, at::top, {0.0f, -198.0f}, {800.0f, 40.0f}, "Please read and accept our privacy policy.", 28);
    h.readPolicyButton = MakeButton("ReadPolicyButton", card, at::centre, {0.0f, -60.0f}, {340.0f, 60.0f},
                                    palette::track, "READ THE POLICY", 24);
    // Two buttons of 280 centred at -170 and 170 leave 60 between the opposite answers.
    h.declinePolicyButton = MakeButton("DeclineButton", card, at::bottom, {-170.0f, 30.0f}, {280.0f, 86.0f},
                                       palette::stop, "DECLINE", 32);
    h.acceptPolicyButton = MakeButton("AcceptButton", card, at::bottom, {170.0f, 30.0f}, {280.0f, 86.0f}, palette::go,
                                      "ACCEPT", 32);
    // Shown by the main menu when consent is still missing.
    h.policyPanel->SetActive(false);
}

} // namespace rs
