#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/UIRect.h"

namespace rs {

Canvas::~Canvas() {
    OnDisable();
    stale_ = true;
}

void Canvas::OnEnable() {
    enableOrder_ = ++nextEnableOrder_;
    if (std::find(enabled_.begin(), enabled_.end(), this) == enabled_.end()) enabled_.push_back(this);
}

void Canvas::OnDisable() {
    stale_ = true;
    std::erase(enabled_, this);
    std::erase(sorted_, this);
}

void Canvas::LayoutAll() {
    ++layoutPass_;
    stale_ = false;
    sorted_.clear();
    for (Canvas* c : enabled_) {
        if (!c->isActiveAndEnabled() || c->gameObject()->destroyRequested()) continue;
        // A canvas inside another is laid out as part of its parent's tree.
        Transform* parent = c->transform()->parent();
        if (parent && parent->gameObject()->GetComponentInParent<Canvas>()) continue;
        sorted_.push_back(c);
    }
    // Insertion sort: a handful of canvases, and std::stable_sort may allocate a buffer.
    for (std::size_t i = 1; i < sorted_.size(); ++i) {
        Canvas* c = sorted_[i];
        std::size_t j = i;
        auto above = [](const Canvas* a, const Canvas* b) {
            return a->sortingOrder != b->sortingOrder ? a->sortingOrder > b->sortingOrder : a->enableOrder_ > b->enableOrder_;
        };
        while (j > 0 && above(c, sorted_[j - 1])) {
            sorted_[j] = sorted_[j - 1];
            --j;
        }
        sorted_[j] = c;
    }
    for (Canvas* c : sorted_) c->Layout();
}

void Canvas::Layout() {
    drawOrder_.clear();
    const float w = float(Screen::width());
    const float h = float(Screen::height());
    float refW = referenceResolution.x, refH = referenceResolution.y;
    // A broken reference would divide by zero; the standard layout is the sound fallback.
    if (!(refW > 0) || !(refH > 0) || !std::isfinite(refW) || !std::isfinite(refH)) {
        refW = 1280.0f;
        refH = 720.0f;
    }
    float match = std::isfinite(matchWidthOrHeight) ? std::clamp(matchWidthOrHeight, 0.0f, 1.0f) : 1.0f;
    // Blended in log space, so a screen twice as wide and half as tall comes out at scale 1.
    const float logW = std::log2(w / refW), logH = std::log2(h / refH);
    scaleFactor_ = screenMatchMode == ScreenMatchMode::Expand ? std::exp2(std::min(logW, logH))
                                                              : std::exp2(logW + (logH - logW) * match);
    const float unitsW = w / scaleFactor_, unitsH = h / scaleFactor_;

    if (UIRect* own = GetComponent<UIRect>()) {
        own->screenRect_ = {0, 0, w, h};
        own->size_ = {unitsW, unitsH};
        own->canvas_ = this;
        own->layoutPass_ = layoutPass_;
        drawOrder_.push_back(own);
        if (own->group_) own->group_->Arrange(*own, unitsW, unitsH);
    }
    for (Transform* child : transform()->children()) {
        GameObject* o = child->gameObject();
        if (!o->activeSelf()) continue;
        if (UIRect* r = o->GetComponent<UIRect>()) LayoutNode(*r, 0, 0, unitsW, unitsH, {1.0f, 1.0f});
    }
}

void Canvas::LayoutNode(UIRect& node, float px, float py, float pw, float ph, Vector2 parentScale) {
    // A layout group moves its children (and may size the node) before anything is measured.
    if (node.group_) node.group_->Arrange(node, pw, ph);
    // Offsets and sizes are in the parent's units, which its own scale (and its parents') shrink
    // or grow; the node's scale then works around its pivot, as a pop-in or a pulse expects.
    const Vector3 local = node.transform()->localScale();
    const Vector2 own{std::isfinite(local.x) ? local.x : 1.0f, std::isfinite(local.y) ? local.y : 1.0f};
    const Vector2 scale{parentScale.x * own.x, parentScale.y * own.y};
    const float minX = px + pw * node.anchorMin.x, minY = py + ph * node.anchorMin.y;
    const float maxX = px + pw * node.anchorMax.x, maxY = py + ph * node.anchorMax.y;
    const float sw = (maxX - minX) * own.x + node.sizeDelta.x * scale.x;
    const float sh = (maxY - minY) * own.y + node.sizeDelta.y * scale.y;
    const float pivotX = minX + (maxX - minX) * node.pivot.x + node.anchoredPosition.x * parentScale.x;
    const float pivotY = minY + (maxY - minY) * node.pivot.y + node.anchoredPosition.y * parentScale.y;
    const float x = pivotX - sw * node.pivot.x, y = pivotY - sh * node.pivot.y;

    const float s = scaleFactor_;
    node.screenRect_ = {x * s, y * s, sw * s, sh * s};
    node.size_ = {sw, sh};
    node.drawScale_ = std::min(std::fabs(scale.x), std::fabs(scale.y));
    node.canvas_ = this;
    node.layoutPass_ = layoutPass_;
    drawOrder_.push_back(&node);
    for (Transform* child : node.transform()->children()) {
        GameObject* o = child->gameObject();
        if (!o->activeSelf()) continue;
        if (UIRect* r = o->GetComponent<UIRect>()) LayoutNode(*r, x, y, sw, sh, scale);
    }
}

void Canvas::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v.Field("referenceResolution", referenceResolution);
    v.Property("screenMatchMode", [this] { return int(screenMatchMode); }, [this](int m) {
        screenMatchMode = m == int(ScreenMatchMode::Expand) ? ScreenMatchMode::Expand : ScreenMatchMode::MatchWidthOrHeight;
    });
    v.Field("matchWidthOrHeight", matchWidthOrHeight);
    v.Field("sortingOrder", sortingOrder);
    v.ReadOnly("scaleFactor", scaleFactor_);
}

} // namespace rs
