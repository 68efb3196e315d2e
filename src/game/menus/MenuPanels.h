#pragma once

#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace rs {

class DatabaseManager;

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
};

} // namespace rs
