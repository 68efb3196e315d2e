#pragma once

// A headless screen for widget tests: an engine with an event system, the reference 1280x720
// screen, and helpers that build canvases and buttons and press the real pointer.

#include <string>
#include <vector>

#include "platform/core/EngineTestSupport.h"
#include "platform/core/Recorder.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toast.h"
#include "platform/ui/UIEventSystem.h"
#include "platform/ui/UIRect.h"

namespace rs::test {

class UiTest : public EngineTest {
protected:
    UiTest() {
        Screen::SetSize(1280, 720);
        Input::Reset();
        Toast::Reset();
        Recorder::Clear();
        GameObject::Create("EventSystem")->AddComponent<UIEventSystem>();
    }
    ~UiTest() override {
        Screen::SetSize(1280, 720);
        Input::Reset();
        Toast::Reset();
    }

    static Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0) {
        GameObject* o = GameObject::Create(name);
        o->AddComponent<UIRect>()->Stretch();
        Canvas* c = o->AddComponent<Canvas>();
        c->sortingOrder = sortingOrder;
        return c;
    }
    // A widget with its centre at `centre` (canvas units from the bottom-left corner).
    static UIRect* MakeRect(const std::string& name, Transform* parent, Vector2 centre, Vector2 size = {200, 100}) {
        GameObject* o = GameObject::Create(name, parent);
        auto* r = o->AddComponent<UIRect>();
        r->SetAnchor({0, 0});
        r->anchoredPosition = centre;
        r->sizeDelta = size;
        return r;
    }
    // A button with an image; its clicks are written to `clicks` by name.
    Button* MakeButton(const std::string& name, Transform* parent, Vector2 centre, Vector2 size = {200, 100}) {
        UIRect* r = MakeRect(name, parent, centre, size);
        r->gameObject()->AddComponent<Image>();
        auto* b = r->gameObject()->AddComponent<Button>();
        b->onClick.AddListener([this, name] { clicks.push_back(name); });
        return b;
    }

    // One frame as the app runs it: the input snapshot first, then the engine.
    void Step(float dt = 1.0f / 60) {
        Input::BeginFrame(dt);
        engine.Frame(dt);
    }
    // Presses and releases the real pointer over two frames.
    void Tap(Vector2 at) {
        Input::QueuePointerButton(0, true, at);
        Step();
        Input::QueuePointerButton(0, false, at);
        Step();
    }
    void Drag(Vector2 from, Vector2 to, int steps = 4) {
        Input::QueuePointerButton(0, true, from);
        Step();
        for (int i = 1; i <= steps; ++i) {
            Input::QueuePointerMove(Vector2::Lerp(from, to, float(i) / float(steps)));
            Step();
        }
        Input::QueuePointerButton(0, false, to);
        Step();
    }

    std::vector<std::string> clicks;
};

} // namespace rs::test
