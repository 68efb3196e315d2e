/*
 * Fills the more-apps list from two sources. Start hides the open button, adds the built-in apps
 * and only then starts the feed, so there is something to show while icons download. updateUI
 * later swaps in the feed's apps. Both ways leave out the entry whose id is this game's package
 * id.
 */
#include "game/crosspromo/MoreAppsHandler.h"

#include "game/crosspromo/ItemLoader.h"
#include "game/crosspromo/MoreAppsScrollController.h"
#include "platform/core/AppServices.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"

namespace rs {

namespace {

void ShowObjectOf(const Ref<Button>& button, bool shown) {
    if (Button* b = button.get()) b->gameObject()->SetActive(shown);
}

} // namespace

MoreAppsScrollController* MoreAppsHandler::List() {
    auto* list = GetComponent<MoreAppsScrollController>();
    if (!list) Error("there is no list beside the handler; no app is shown");
    return list;
}

void MoreAppsHandler::ShowOpenButtonByCount() {
    MoreAppsScrollController* list = GetComponent<MoreAppsScrollController>();
    ShowObjectOf(_moreAppsBtn, list && list->ItemCount() > 0);
}

void MoreAppsHandler::Start() {
    // 1.
    ShowObjectOf(_moreAppsBtn, false);
    // 2.
    loadStaticItems();
    // 3. and 4.
    StartFeed();
}

void MoreAppsHandler::loadStaticItems() {
    auto* loader = GetComponent<ItemLoader>();
    if (!loader) return;
    if (MoreAppsScrollController* list = List()) {
        for (const ItemLoader::ItemElement& app : loader->AndroidApps) {
            if (app.AppId == AppServices::packageId()) continue;
            list->AddItem({app.AppIcon, app.AppName, getBtnAction(app.AppId)});
        }
        if (list->ItemCount() > 0) ShowObjectOf(_moreAppsBtn, true);
    }
    // Reached with or without a list, so the loader goes away either way and its apps are added
    // only once.
    Destroy(loader, 0.1f);
}

Routine MoreAppsHandler::updateUI(bool forceReplace) {
    const BusyScope busy(*this);
    // 1.
    if (!_currentDesc) {
        Error("desciptor is NULL");
        co_return;
    }
    // 2. The list may be replaced while an icon downloads: this fill keeps its own copy.
    const MoreAppsDescriptor desc = *_currentDesc;
    // Clearing waits for the first entry whose icon is there. If icon 0 fails and icon 1 arrives,
    // the old list goes at i = 1; if all fail, it stays.
    bool cleared = false;
    for (int i = 0; i < desc.AppsCount; ++i) {
        if (!co_await EnsureIcon(i, forceReplace)) continue;
        const AppItem& item = desc.Items[std::size_t(i)];
        // This game's entry needs no sprite but still triggers the clearing below, so a feed that
        // holds nothing else ends with an empty list and a hidden open button.
        const bool own = item.Id == AppServices::packageId();
        std::shared_ptr<Sprite> sprite;
        if (!own) {
            sprite = files().GetSprite(i);
            if (!sprite) {
                Error("icon ", i, " cannot be read; the entry is left out");
                continue;
            }
        }
        // Looked up again on each pass, because the await above may have suspended this routine
        // and a pointer kept from before could be stale.
        MoreAppsScrollController* list = List();
        if (!list) break;
        if (!cleared) {
            list->ClearList();
            cleared = true;
        }
        if (!own) list->AddItem({std::move(sprite), item.AppTitle, getBtnAction(item.Id)});
    }
    // 3.
    ShowOpenButtonByCount();
    // 4.
    CheckAfterFill(forceReplace);
}

void MoreAppsHandler::Reflect(FieldVisitor& visitor) {
    CrossPromoFeed::Reflect(visitor);
    visitor.Field("_moreAppsBtn", _moreAppsBtn);
}

} // namespace rs
