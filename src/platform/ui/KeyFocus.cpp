/*
 * Moves a focus over the buttons of one panel and draws a ring around it. When there is work to
 * do, Update lays out the canvases, has OpenPanel gather the pressable buttons afresh, keeps or
 * resets the focused one, steps it by screen geometry and frames it. The layout goes first because
 * draw ranks and distances are read from its results. Between frames only the focused button, its
 * panel, the reused ring and the shown flag are kept.
 */
#include "platform/ui/KeyFocus.h"

#include <cmath>
#include <limits>
#include <unordered_map>

#include "platform/core/GameObject.h"
#include "platform/core/GameObjectImpl.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ClickAsPlayer.h"
#include "platform/ui/FocusPanel.h"
#include "platform/ui/Image.h"
#include "platform/ui/KeyShortcut.h"
#include "platform/ui/UIRect.h"

namespace rs {

namespace {

constexpr float kRingGap = 5.0f;     // canvas units between the button's edge and the ring
constexpr float kRingWidth = 5.0f;
const Color kRingColor{1.0f, 0.84f, 0.18f, 1.0f};

// The search begins at the button's own object and the nearest enabled panel wins. A disabled
// panel is passed over, so its buttons belong to the next one further out, or to none.
FocusPanel* PanelOf(GameObject* button) {
    for (Transform* t = button->transform(); t; t = t->parent()) {
        auto* panel = t->gameObject()->GetComponent<FocusPanel>();
        if (panel && panel->enabled()) return panel;
    }
    return nullptr;
}

// The object must have a UIRect. OpenPanel ensures this for candidates by admitting only buttons
// whose rect is in the draw order.
Vector2 Centre(GameObject* object) { return object->GetComponent<UIRect>()->screenRect().center(); }

// The four bars of the ring, stretched along the edges of the button they are put on.
GameObject* MakeRing() {
    GameObject* ring = GameObject::Create("FocusRing");
    auto* rect = ring->AddComponent<UIRect>();
    rect->Stretch();
    // sizeDelta comes on top of the stretched size, so the ring is 2 * (5 + 5) = 20 units wider
    // and higher than the button: room for the gap and a bar on both sides.
    rect->sizeDelta = {2.0f * (kRingGap + kRingWidth), 2.0f * (kRingGap + kRingWidth)};
    struct Edge {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, size;
    };
    // The anchors stretch each bar along one side, where a size of 0 adds nothing, and kRingWidth
    // is its thickness across. The pivot lies on the outer edge, so the thickness grows inwards
    // and stays within the ring's rect.
    const Edge edges[] = {{"Top", {0, 1}, {1, 1}, {0.5f, 1}, {0, kRingWidth}},
                          {"Bottom", {0, 0}, {1, 0}, {0.5f, 0}, {0, kRingWidth}},
                          {"Left", {0, 0}, {0, 1}, {0, 0.5f}, {kRingWidth, 0}},
                          {"Right", {1, 0}, {1, 1}, {1, 0.5f}, {kRingWidth, 0}}};
    for (const Edge& e : edges) {
        GameObject* bar = GameObject::Create(e.name, ring->transform());
        auto* r = bar->AddComponent<UIRect>();
        r->anchorMin = e.anchorMin;
        r->anchorMax = e.anchorMax;
        r->pivot = e.pivot;
        r->sizeDelta = e.size;
        auto* image = bar->AddComponent<Image>();
        image->color = kRingColor;
        // The ring lies over the button's children, so its bars must not catch the pointer.
        image->raycastTarget = false;
    }
    return ring;
}

} // namespace

GameObject* KeyFocus::shown() const { return shown_ ? focused_.get() : nullptr; }

std::string KeyFocus::focusedPath() const {
    GameObject* f = shown();
    return f ? f->Path() : std::string();
}

GameObject* KeyFocus::OpenPanel(std::vector<Candidate>& buttons) const {
    // Draw order over every canvas: the top-most canvas's widgets rank highest.
    std::unordered_map<const UIRect*, long> rank;
    long next = 0;
    const auto& canvases = Canvas::sorted();
    // Walked from the end, so the first canvas in the sorted list gets the highest ranks. The
    // counter runs on across canvases: if the first one walked draws 3 widgets they get 0 to 2,
    // and the next canvas starts at 3.
    for (std::size_t c = canvases.size(); c-- > 0;) {
        for (const UIRect* r : canvases[c]->drawOrder()) rank[r] = next++;
    }
    FocusPanel* top = nullptr;
    long topRank = -1;
    // The top panel is known only after all buttons have been seen, so they are collected with
    // their panels here and filtered afterwards.
    std::vector<std::pair<FocusPanel*, Candidate>> found;
    for (Button* button : FindObjectsOfType<Button>()) {
        GameObject* object = button->gameObject();
        FocusPanel* panel = PanelOf(object);
        // An empty reason means that the button can be clicked. A panel without such a button
        // never becomes the open one.
        if (!panel || !WhyButtonCannotBeClicked(*object).empty()) continue;
        const auto at = rank.find(object->GetComponent<UIRect>());
        if (at == rank.end()) continue;
        found.push_back({panel, {object, at->second}});
        const auto panelAt = rank.find(panel->GetComponent<UIRect>());
        // A panel that is not in the draw order itself is ranked by its buttons, and the highest
        // of them counts.
        const long panelRank = panelAt == rank.end() ? at->second : panelAt->second;
        if (panelRank > topRank) {
            topRank = panelRank;
            top = panel;
        }
    }
    buttons.clear();
    for (const auto& [panel, candidate] : found) {
        if (panel == top) buttons.push_back(candidate);
    }
    return top ? top->gameObject() : nullptr;
}

GameObject* KeyFocus::Initial(const std::vector<Candidate>& buttons) {
    // The panel's default: its highest Submit shortcut, the later one among equals (it sits on
    // top); without one the first button drawn.
    const Candidate* best = nullptr;
    int bestPriority = std::numeric_limits<int>::min();
    for (const Candidate& c : buttons) {
        auto* key = c.object->GetComponent<KeyShortcut>();
        if (!key || !key->isActiveAndEnabled() || key->role != KeyRole::Submit) continue;
        // Priorities 0, 5, 5 at ranks 1, 4, 7 give the button at rank 7.
        if (key->priority > bestPriority || (key->priority == bestPriority && c.rank > best->rank)) {
            best = &c;
            bestPriority = key->priority;
        }
    }
    if (best) return best->object;
    const Candidate* first = nullptr;
    for (const Candidate& c : buttons) {
        if (!first || c.rank < first->rank) first = &c;
    }
    return first ? first->object : nullptr;
}

GameObject* KeyFocus::Neighbour(const std::vector<Candidate>& buttons, FocusMove move) const {
    GameObject* from = focused_.get();
    if (!from) return nullptr;
    Vector2 dir;
    switch (move) {
    case FocusMove::Up: dir = {0, 1}; break;   // screen y grows upwards
    case FocusMove::Down: dir = {0, -1}; break;
    case FocusMove::Left: dir = {-1, 0}; break;
    case FocusMove::Right: dir = {1, 0}; break;
    case FocusMove::None: return from;
    }
    const Vector2 origin = Centre(from);
    GameObject* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (const Candidate& c : buttons) {
        if (c.object == from) continue;
        const Vector2 d = Centre(c.object) - origin;
        // `along` is the distance in the pressed direction and `across` the distance to the side.
        // For Right, a button at (100, 40) from the origin has along 100 and across 40 and scores
        // 100 + 2.5 * 40 = 200; one at (150, 0) scores 150 and wins although it is further away.
        const float along = d.x * dir.x + d.y * dir.y;
        const float across = std::fabs(d.x * dir.y - d.y * dir.x);
        // Only what lies that way (within about 60 degrees): at a row's end the focus stays.
        if (along < 1.0f || across > 1.75f * along) continue;
        // Straight ahead beats a nearer button far off to the side.
        const float score = along + 2.5f * across;
        if (score < bestScore) {
            bestScore = score;
            best = c.object;
        }
    }
    return best ? best : from;
}

void KeyFocus::Update(FocusMove move, bool pointerPressed) {
    if (pointerPressed) {
        // A pointer player sees no ring, and Enter goes back to the default button.
        shown_ = false;
        // With no focused button, no candidate can match at the next move, so Initial chooses
        // again even when the panel is the same.
        focused_ = nullptr;
        HideRing();
        return;
    }
    // While the ring is hidden the focus matters to nobody, so frames without a move skip the
    // layout and the search through all buttons.
    if (!shown_ && move == FocusMove::None) return;

    Canvas::LayoutAll();
    std::vector<Candidate> buttons;
    GameObject* panel = OpenPanel(buttons);
    if (!panel) {
        shown_ = false;
        focused_ = nullptr;
        panel_ = nullptr;
        HideRing();
        return;
    }
    bool stillThere = false;
    for (const Candidate& c : buttons) stillThere = stillThere || c.object == focused_.get();
    // This has to precede Neighbour, which steps from focused_. The first arrow press therefore
    // moves away from the default button at once; with nothing in that direction, the ring appears
    // on the default itself.
    if (panel != panel_.get() || !stillThere) focused_ = Initial(buttons);
    panel_ = panel;
    if (move != FocusMove::None) {
        focused_ = Neighbour(buttons, move);
        shown_ = true;
    }
    Frame(focused_.get());
}

void KeyFocus::Frame(GameObject* button) {
    if (!button) {
        HideRing();
        return;
    }
    GameObject* ring = ring_.get();
    // One ring serves all buttons; it is built only when ring_ has none to give.
    if (!ring) {
        ring = MakeRing();
        ring_ = ring;
    }
    Transform* t = ring->transform();
    // The ring is last when its index + 1 equals the child count. Testing this first keeps a
    // resting focus from changing the tree and marking the canvases stale in each frame.
    if (t->parent() != button->transform() || t->GetSiblingIndex() + 1 != button->transform()->childCount()) {
        // Last under the button, so it is drawn over the face and its caption.
        t->SetParent(button->transform(), false);
        t->SetAsLastSibling();
        Canvas::MarkStale();
    }
    if (!ring->activeSelf()) ring->SetActive(true);
}

void KeyFocus::HideRing() {
    if (GameObject* ring = ring_.get(); ring && ring->activeSelf()) ring->SetActive(false);
}

} // namespace rs
