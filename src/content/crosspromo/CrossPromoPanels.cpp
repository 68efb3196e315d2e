/*
 * Builds the promotion widgets of the home page and the level result dialogs, and hands them to
 * feed handlers. Each card is put together first; a handler on an object of its own then receives
 * the card, its picture and its buttons, along with a config address read from AppConfig. The
 * more-apps part pairs a hidden dialog holding a sideways scrolling row with a feed object that
 * carries the list controller, the loader and the handler. Click listeners that show or hide a
 * panel hold it through a Ref and test it first, since the panel may be gone by then.
 */
#include "content/crosspromo/CrossPromoPanels.h"

#include <memory>
#include <string>

#include "content/hud/HudWidgets.h"
#include "content/localisation/LocalisedLabels.h"
#include "game/crosspromo/GameLink2Handler.h"
#include "game/crosspromo/GameLink3Handler.h"
#include "game/crosspromo/ItemLoader.h"
#include "game/crosspromo/ItemView.h"
#include "game/crosspromo/MoreAppsHandler.h"
#include "game/crosspromo/MoreAppsScrollController.h"
#include "game/crosspromo/SelfCrossPromotionHandler.h"
#include "game/menus/MenuPanels.h"
#include "platform/app/AppConfig.h"
#include "platform/core/AppServices.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/media/Sprite.h"
#include "platform/media/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/KeyShortcut.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UIRect.h"

namespace rs {

using namespace hud;

namespace {

// The icon's offset and height plus the play button's come to 38 + 132 + 12 + 56 = 238 of the 250
// height, so growing one of them needs a taller panel.
constexpr Vector2 kPanelSize{210.0f, 250.0f};
constexpr float kIconSize = 132.0f;
// The scroll window and the row take their heights from this: the window is 290 + 20 = 310 high,
// the row 290.
constexpr Vector2 kEntrySize{220.0f, 290.0f};
// Three entries and two gaps take 3 * 220 + 2 * 16 = 692 of the 780 wide window; a fourth entry
// would bring that to 928 and run past its edge.
constexpr float kEntrySpacing = 16.0f;

// Relies on the button's label being a direct child named "Text". Gives null for a null button, a
// missing child or a child without a Text component.
Text* CaptionOf(Button* button) {
    Transform* caption = button ? button->transform()->Find("Text") : nullptr;
    return caption ? caption->gameObject()->GetComponent<Text>() : nullptr;
}

// `button` must not be null. The listener keeps a Ref rather than the raw pointer, so a click
// after the target is destroyed skips the hiding but still reaches MenuPanels::Click.
void HideOnClick(Button* button, GameObject* target) {
    Ref<GameObject> shown(target);
    button->onClick.AddListener([shown] {
        if (GameObject* t = shown.get()) t->SetActive(false);
        MenuPanels::Click();
    });
}

// A card with the promoted app's icon, a play button under it and a close cross in its corner,
// filled by `handler`, which sits on an object of its own so hiding the panel never stops a
// download.
template <class H>
void PromoPanel(std::string_view feedName, Transform* parent, Vector2 anchor, Vector2 offset) {
    // H can be any component with the six fields set at the end of this function; the template
    // asks for no common base.
    Image* card = Box("PromoPanel", parent, anchor, offset, kPanelSize, palette::card, true);
    card->cornerRadius = 16.0f;
    Transform* t = card->transform();
    Localise(Label("Caption", t, at::top, {0.0f, -6.0f}, {kPanelSize.x - 50.0f, 30.0f}, "TRY THIS", 20,
                   TextAlignment::MiddleCenter, palette::muted),
             "promo.tryThis");
    // Decoration only: with raycasts off the picture does not catch pointer input.
    auto* icon = Node("PromoImage", t, at::top, {0.0f, -38.0f}, {kIconSize, kIconSize})->AddComponent<Image>();
    icon->raycastTarget = false;
    Button* play = MakeButton("PlayButton", t, at::bottom, {0.0f, 12.0f}, {kPanelSize.x - 30.0f, 56.0f}, palette::go,
                              "PLAY NOW", 24);
    Button* close = MakeButton("CloseButton", t, at::topRight, {-4.0f, -4.0f}, {36.0f, 36.0f}, palette::stop, "X", 20);
    HideOnClick(close, card->gameObject());
    // This listener only calls MenuPanels::Click; what a press does for the promoted app is up to
    // the handler, which gets the same button as PlayBtn.
    play->onClick.AddListener([] { MenuPanels::Click(); });
    Localise(CaptionOf(play), "promo.playNow");

    // Created without a parent, so it is not switched off along with the card. The fields are
    // filled after AddComponent returns, so H cannot count on them while it is being constructed.
    auto* handler = GameObject::Create(feedName)->AddComponent<H>();
    handler->logOn = true;
    handler->configFileUrl = AppConfig::GetString("crossPromoConfigFileUrl");
    handler->promoPanel = card->gameObject();
    handler->PromoImage = icon;
    handler->PlayBtn = play;
    handler->closeBtn = close->gameObject();
}

// A plain icon for the built-in list: a coloured tile with a light band, so each app reads apart.
std::shared_ptr<Sprite> TileIcon(Color32 colour) {
    auto texture = std::make_shared<Texture>(64, 64, colour);
    // The band covers rows 36 to 45 and columns 8 to 55, which is 48 by 10 pixels with 8 left free
    // at either side.
    for (int y = 36; y < 46; ++y) {
        for (int x = 8; x < 56; ++x) texture->SetPixel(x, y, Color32(255, 255, 255, 220));
    }
    // The 64 pixel tile is stretched to the 150 wide icon of an entry, about 2.3 times, so it is
    // filtered to keep the enlargement smooth.
    texture->filterMode = FilterMode::Bilinear;
    return std::make_shared<Sprite>(texture);
}

// Returns a recipe rather than an object: the lambda dresses up whatever root it is given and
// captures nothing, so it can run long after this call. The icon has no sprite and the name is
// empty; the widgets are reachable through the ItemView fields.
ObjectTemplate EntryTemplate() {
    return ObjectTemplate("MoreAppsEntry", [](GameObject& root) {
        auto* back = root.AddComponent<Image>();
        back->color = palette::track;
        back->cornerRadius = 14.0f;
        Place(&root, at::left, {0.0f, 0.0f}, kEntrySize);
        auto* view = root.AddComponent<ItemView>();
        Transform* t = root.transform();
        view->icon = Node("Icon", t, at::top, {0.0f, -16.0f}, {150.0f, 150.0f})->AddComponent<Image>();
        view->icon->raycastTarget = false;
        view->appName = Label("AppName", t, at::top, {0.0f, -174.0f}, {kEntrySize.x - 16.0f, 40.0f}, "", 24);
        // A long app name may shrink from 24 down to 14 to fit the 204 wide label.
        view->appName->bestFit = true;
        view->appName->minFontSize = 14;
        view->btn = MakeButton("GetButton", t, at::bottom, {0.0f, 14.0f}, {kEntrySize.x - 40.0f, 56.0f}, palette::go,
                               "GET", 26);
        view->btn->onClick.AddListener([] { MenuPanels::Click(); });
        Localise(CaptionOf(view->btn.get()), "promo.get");
    });
}

// Builds the dialog, then the button on the main page that opens it, then the feed that is given
// both the row and that button.
void MoreAppsPage(Transform* mainPage, Transform* root) {
    GameObject* page = Dialog("MoreAppsPanel", root, {860.0f, 540.0f}, "MORE APPS");
    Transform* card = CardOf(page);
    GameObject* window = Node("Scroll", card, at::centre, {0.0f, -6.0f}, {780.0f, kEntrySize.y + 20.0f});
    window->AddComponent<Image>()->color = Color(0.0f, 0.0f, 0.0f, 0.25f);
    auto* scroll = window->AddComponent<ScrollRect>();
    GameObject* row = GameObject::Create("Content", window->transform());
    auto* content = row->AddComponent<UIRect>();
    // Anchor and pivot both sit at the middle of the left edge, so a change of width extends the
    // row to the right and its first entry stays in place.
    content->SetAnchor({0.0f, 0.5f});
    content->pivot = {0.0f, 0.5f};
    content->sizeDelta = {780.0f, kEntrySize.y};
    auto* layout = row->AddComponent<LayoutGroup>();
    layout->direction = LayoutDirection::Horizontal;
    layout->spacing = kEntrySpacing;
    layout->padding = 12.0f;
    scroll->content = content;
    Button* back = MakeButton("BackButton", card, at::bottom, {0.0f, 22.0f}, {240.0f, 70.0f}, palette::track, "BACK",
                              30);
    HideOnClick(back, page);
    Localise(CaptionOf(back), "common.back");
    // The title is looked up by name in the finished dialog; if it is not found, the text stays as
    // passed to Dialog.
    if (Transform* title = card->Find("Title")) Localise(title->gameObject()->GetComponent<Text>(), "promo.moreApps");
    auto* key = back->gameObject()->AddComponent<KeyShortcut>();
    key->role = KeyRole::Cancel;
    key->priority = 2;
    // Starts hidden; the open button below shows it and the back button hides it again.
    page->SetActive(false);

    // Above the more-games button, which still opens the developer's store page.
    Button* open = MakeButton("MoreAppsButton", mainPage, at::bottom, {178.0f, 124.0f}, {166.0f, 44.0f},
                              palette::video, "MORE APPS", 20);
    Localise(CaptionOf(open), "promo.moreApps");
    // The button lives under the main page and the dialog under `root`, so one can be destroyed
    // before the other.
    Ref<GameObject> shown(page);
    open->onClick.AddListener([shown] {
        if (GameObject* p = shown.get()) p->SetActive(true);
        MenuPanels::Click();
    });

    // Kept apart from the dialog, which is inactive most of the time, so the feed's components do
    // not depend on the page being open.
    GameObject* feed = GameObject::Create("MoreApps");
    auto* list = feed->AddComponent<MoreAppsScrollController>();
    list->_itemTemplate = EntryTemplate();
    list->_fitter = content;
    auto* loader = feed->AddComponent<ItemLoader>();
    // The built-in entries: icon, name and package id. The second takes its id from AppServices,
    // so it follows a change there.
    loader->AndroidApps = {
        {TileIcon(Color32(230, 120, 30, 255)), "Tow Truck Rescue", "com.lumen42.towtruck"},
        {TileIcon(Color32(40, 150, 90, 255)), "Roadside", std::string(AppServices::defaultPackageId)},
        {TileIcon(Color32(40, 110, 220, 255)), "Car Wash Tycoon", "com.lumen42.carwash"},
    };
    auto* handler = feed->AddComponent<MoreAppsHandler>();
    handler->logOn = true;
    handler->configFileUrl = AppConfig::GetString("moreAppsConfigFileUrl");
    handler->_moreAppsBtn = open;
}

} // namespace

// The card and the open button go under `mainPage`, the dialog under `root`.
void BuildHomePromotion(Transform* mainPage, Transform* root) {
    // Right of the play button, clear of the title and of the bottom row at 16:9 and 4:3.
    PromoPanel<SelfCrossPromotionHandler>("SelfCrossPromotion", mainPage, at::right, {-24.0f, -60.0f});
    MoreAppsPage(mainPage, root);
}

// Either panel may be null and is then skipped. The two cards use different handler types and feed
// names, so each result has its own feed object.
void BuildResultPromotion(GameObject* winPanel, GameObject* failPanel) {
    if (winPanel) PromoPanel<GameLink2Handler>("GameLink2", winPanel->transform(), at::right, {-20.0f, 0.0f});
    if (failPanel) PromoPanel<GameLink3Handler>("GameLink3", failPanel->transform(), at::right, {-20.0f, 0.0f});
}

} // namespace rs
