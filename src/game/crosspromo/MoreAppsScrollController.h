#pragma once

#include <cstdint>

#include "game/crosspromo/ItemContainer.h"
#include "platform/core/Behaviour.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Ref.h"
#include "platform/ui/UIRect.h"

namespace rs {

// The more-apps page's list: entries made from a template inside a content area that grows with
// them.
class MoreAppsScrollController final : public Behaviour {
public:
    // Builds one entry: a picture carrying an ItemView.
    ObjectTemplate _itemTemplate;
    Ref<UIRect> _fitter;
    int32_t _itemCount = 0;

    void AddItem(ItemContainer itemData);
    void ClearList();
    int32_t ItemCount() const { return _itemCount; }

    void Reflect(FieldVisitor& visitor) override;
};

} // namespace rs
