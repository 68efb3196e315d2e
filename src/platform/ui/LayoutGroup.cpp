/*
 * Sets children one after another along a running offset and can then size the widget to hold
 * them. Enabling the group registers it in its UIRect's group_, and disabling or destroying it
 * takes it out again. Arrange overwrites the children's anchors and positions but only reads their
 * sizes.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/UIRect.h"

namespace rs {

LayoutGroup::~LayoutGroup() { OnDisable(); }

void LayoutGroup::OnEnable() {
    UIRect* rect = GetComponent<UIRect>();
    if (!rect) {
        Log::Warning("LayoutGroup on '", name(), "' has no UIRect to arrange");
        return;
    }
    rect_ = rect;
    rect->group_ = this;
}

void LayoutGroup::OnDisable() {
    // Cleared only while it still points here, since another group may have registered on the same
    // rect later.
    if (UIRect* rect = rect_.get(); rect && rect->group_ == this) rect->group_ = nullptr;
    rect_ = nullptr;
}

void LayoutGroup::Arrange(UIRect& node, float parentWidth, float parentHeight) {
    const bool row = direction == LayoutDirection::Horizontal;
    float offset = padding;
    bool any = false;
    for (Transform* child : node.transform()->children()) {
        GameObject* o = child->gameObject();
        if (!o->activeSelf()) continue;
        UIRect* r = o->GetComponent<UIRect>();
        if (!r) continue;
        const float w = r->sizeDelta.x, h = r->sizeDelta.y;
        if (row) {
            r->anchorMin = r->anchorMax = {0.0f, 0.5f};
            // The pivot term puts the left edge at the offset: offset 10, width 100 and pivot 0.5
            // give x = 60, so the child spans 10 to 110.
            r->anchoredPosition = {offset + w * r->pivot.x, (r->pivot.y - 0.5f) * h};
            offset += w + spacing;
        } else {
            r->anchorMin = r->anchorMax = {0.5f, 1.0f};
            r->anchoredPosition = {(r->pivot.x - 0.5f) * w, -offset - h * (1.0f - r->pivot.y)};
            offset += h + spacing;
        }
        any = true;
    }
    if (!fitContent) return;
    // The spacing after the last child is taken back. Three children of 100 with padding 10 and
    // spacing 5 leave the offset at 325, so the total is 325 - 5 + 10 = 330. What the anchors
    // already span of the parent is then deducted, as sizeDelta is only the rest.
    const float total = (any ? offset - spacing : offset) + padding;
    if (row) node.sizeDelta.x = total - parentWidth * (node.anchorMax.x - node.anchorMin.x);
    else node.sizeDelta.y = total - parentHeight * (node.anchorMax.y - node.anchorMin.y);
}

void LayoutGroup::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v.Field("direction", direction);
    v.Field("spacing", spacing);
    v.Field("padding", padding);
    v.Field("fitContent", fitContent);
}

} // namespace rs
