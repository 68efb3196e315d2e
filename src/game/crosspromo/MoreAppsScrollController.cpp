/*
 * Builds and empties the entries of the more-apps list. AddItem makes an object from the template
 * under the content area, fills its widgets and counts it; ClearList hides and destroys the
 * children. The count is kept apart from the child objects, so it is right before they are gone.
 */
#include "game/crosspromo/MoreAppsScrollController.h"

#include "game/crosspromo/ItemView.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace rs {

void MoreAppsScrollController::AddItem(ItemContainer itemData) {
    UIRect* fitter = _fitter.get();
    if (!fitter || !_itemTemplate) {
        Log::Error("MoreAppsScrollController: the list has no ", fitter ? "entry template" : "content area",
                   "; '", itemData.appName, "' is not shown");
        return;
    }
    GameObject* entry = _itemTemplate.Instantiate(fitter->transform());
    if (ItemView* view = entry->GetComponent<ItemView>()) {
        if (Button* b = view->btn.get()) b->onClick.AddListener(std::move(itemData.btnAction));
        if (Text* name = view->appName.get()) name->SetText(itemData.appName);
        if (Image* icon = view->icon.get()) icon->sprite = std::move(itemData.sprite);
    } else {
        Log::Error("MoreAppsScrollController: the entry template has no ItemView");
    }
    entry->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    // Reached without an ItemView too: the count follows the objects made, not the widgets filled.
    ++_itemCount;
}

void MoreAppsScrollController::ClearList() {
    // Reset before the content area is checked, so the count is zero even without one.
    _itemCount = 0;
    UIRect* fitter = _fitter.get();
    if (!fitter) return;
    Transform* content = fitter->transform();
    // Counting upwards relies on Destroy leaving the child in place for now; if it were removed at
    // once, every second child would be skipped.
    for (std::size_t i = 0; i < content->childCount(); ++i) {
        GameObject* child = content->GetChild(i)->gameObject();
        // Hidden at once, so the layout and the player see the list empty in this frame already.
        child->SetActive(false);
        Destroy(child);
    }
}

void MoreAppsScrollController::Reflect(FieldVisitor& visitor) {
    Behaviour::Reflect(visitor);
    visitor.ReadOnly("_itemCount", _itemCount);
}

} // namespace rs
