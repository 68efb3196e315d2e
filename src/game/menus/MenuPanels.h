#pragma once

#include <string>
#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/ui/Text.h"

namespace rs {

class DatabaseManager;
class Slider;

// What every home-screen controller does to its panels: show or hide one, put a number on a
// label, play the button click. A reference the scene left empty costs a warning naming the
// controller and its field, never the press that wanted it.
class MenuPanels {
public:
    static void Show(const Ref<GameObject>& panel, bool shown, std::string_view owner, std::string_view field);
    static void SetNumber(const Ref<Text>& label, long long value, std::string_view owner, std::string_view field);
    static void SetText(const Ref<Text>& label, std::string_view text, std::string_view owner, std::string_view field);
    static void Click();
    static DatabaseManager* Profile(std::string_view owner, std::string_view forWhat);
    // The way into a level from the level selection and from the showroom's free ride: one frame
    // for the loading screen to be drawn, then the scene loads in the background with the bar
    // following its progress until it takes over.
    static Routine LoadSceneWithBar(std::string sceneName, Ref<Slider> bar);
};

} // namespace rs
