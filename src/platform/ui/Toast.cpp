/*
 * Queues short messages and shows them one at a time on a panel built in code. All state is
 * static: Show appends a message and starts it if none is up, the view's Update runs the timer
 * down, and Present copies the state to the widgets. Until a view exists nothing counts down, so a
 * message started without a world stays current.
 */
#include "platform/ui/Toast.h"

#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Recorder.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"

namespace rs {

void Toast::Show(std::string_view text) {
    Recorder::Record("toasts", {{"text", std::string(text)}});
    Log::Info("Toast: ", text);
    queue_.emplace_back(text);
    EnsureView();
    if (!showing_) ShowNext();
}

void Toast::Reset() {
    queue_.clear();
    current_.clear();
    showing_ = false;
    remaining_ = 0.0f;
    Present();
}

void Toast::Update() {
    // The timer is shared by all instances, so only the one in view_ may run it down.
    if (view_.get() != this) return;
    Advance(Time::unscaledDeltaTime());
}

void Toast::Advance(float seconds) {
    if (!showing_) return;
    remaining_ -= seconds;
    if (remaining_ > 0.0f) return;
    // Time left over is dropped and one message ends per call: after a 5 second frame the next
    // message still gets its full 2 seconds.
    showing_ = false;
    current_.clear();
    ShowNext();
}

void Toast::ShowNext() {
    if (!queue_.empty()) {
        current_ = std::move(queue_.front());
        queue_.pop_front();
        showing_ = true;
        remaining_ = duration;
    }
    // Also reached with an empty queue, where showing_ is false and this hides the panel.
    Present();
}

void Toast::Present() {
    if (GameObject* panel = panel_.get()) panel->SetActive(showing_);
    if (Text* label = label_.get()) label->SetText(current_);
}

void Toast::EnsureView() {
    if (view_ || !World::Current()) return;
    // Built in code: the message must work on every screen, whatever the scene holds.
    GameObject* root = GameObject::Create("Toasts");
    DontDestroyOnLoad(root);
    root->AddComponent<UIRect>()->Stretch();
    root->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    GameObject* panel = GameObject::Create("Message", root->transform());
    auto* rect = panel->AddComponent<UIRect>();
    rect->SetAnchor({0.5f, 0.0f});
    rect->pivot = {0.5f, 0.0f};
    rect->anchoredPosition = {0.0f, 96.0f};
    rect->sizeDelta = {720.0f, 72.0f};
    auto* background = panel->AddComponent<Image>();
    background->color = {0.2f, 0.2f, 0.2f, 0.85f};
    // A system message never takes a touch meant for the game under it.
    background->raycastTarget = false;
    GameObject* labelObject = GameObject::Create("Text", panel->transform());
    labelObject->AddComponent<UIRect>()->Stretch();
    auto* label = labelObject->AddComponent<Text>();
    label->raycastTarget = false;
    label->alignment = TextAlignment::MiddleCenter;
    label->SetFontSize(28);
    view_ = root->AddComponent<Toast>();
    panel_ = panel;
    label_ = label;
    // A new view takes over the current state: hidden on a first Show, visible if a message was
    // already up.
    Present();
}

} // namespace rs
