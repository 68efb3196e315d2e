/*
 * Builds a language drop-down out of plain nodes: a box with a title and caption, a hidden list of
 * option buttons, and a Dropdown that holds the choice. A click on the box shows or hides the
 * list; a click on an option hides it and sets the dropdown's value, and the value's change event
 * calls ChangeLanguage on the localisation manager. The manager is given the dropdown at the end,
 * once its options and listener are in place.
 */
#include "content/home/LanguageChooser.h"

#include <array>
#include <string>

#include "content/hud/HudWidgets.h"
#include "content/localisation/LocalisedLabels.h"
#include "game/audio/SoundManager.h"
#include "game/localisation/Languages.h"
#include "game/localisation/LocalizationManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace rs {

using namespace hud;

namespace {

// A name's position is the value its option sets on the dropdown, so reordering the names changes
// the number each language has.
constexpr std::array<const char*, languageCount> names = {"English", "Français", "Español", "Italiano", "Deutsch"};
constexpr Vector2 boxSize{260.0f, 64.0f};
constexpr float optionHeight = 58.0f;

void Click() {
    if (SoundManager* sound = SoundManager::instance.get()) sound->PlayOneShotClip(sound->buttonClickClip);
}

} // namespace

Dropdown* BuildLanguageChooser(Transform* parent, Vector2 anchor, Vector2 offset, bool opensUp) {
    EnsureLocalisation();
    GameObject* root = Node("LanguageDropdown", parent, anchor, offset, boxSize);
    root->AddComponent<Image>()->color = palette::chip;
    Text* title = Label("Title", root->transform(), at::top, {0.0f, 30.0f}, {boxSize.x, 28.0f}, "LANGUAGE", 20,
                        TextAlignment::MiddleCenter, palette::muted);
    Localise(title, "language.title");
    Text* caption = Label("Caption", root->transform(), at::left, {16.0f, 0.0f}, {boxSize.x - 60.0f, 52.0f}, names[0],
                          30, TextAlignment::MiddleLeft);
    caption->bestFit = true;
    auto* dropdown = root->AddComponent<Dropdown>();
    dropdown->captionText = caption;
    dropdown->SetOptions({names.begin(), names.end()});

    // The list lies over whatever is under it, so it takes the pointer while open.
    const float listHeight = optionHeight * float(languageCount);
    // Five options of 58 make the list 290 high. It is offset by 294 up or down, which leaves 4
    // between the list and the box.
    GameObject* list = Node("Options", root->transform(), opensUp ? at::top : at::bottom,
                            {0.0f, opensUp ? listHeight + 4.0f : -listHeight - 4.0f}, {boxSize.x, listHeight});
    Image* listBack = list->AddComponent<Image>();
    listBack->color = palette::card;
    // The click handlers outlive this function, so they hold Refs and test them before use.
    Ref<GameObject> listRef(list);
    Ref<Dropdown> chooser(dropdown);
    for (int i = 0; i < languageCount; ++i) {
        // Rows step by 58 and are 54 high, leaving 4 between them. The handler below captures i by
        // value, so each option keeps its own index.
        Button* option = MakeButton("Option" + std::to_string(i), list->transform(), at::top,
                                    {0.0f, -optionHeight * float(i)}, {boxSize.x, optionHeight - 4.0f}, palette::track,
                                    names[std::size_t(i)], 28);
        option->onClick.AddListener([chooser, listRef, i] {
            if (listRef) listRef->SetActive(false);
            Click();
            if (chooser) chooser->SetValue(i);
        });
    }
    list->SetActive(false);

    auto* open = root->AddComponent<Button>();
    open->onClick.AddListener([listRef] {
        if (!listRef) return;
        listRef->SetActive(!listRef->activeSelf());
        Click();
    });
    // The manager is looked up at each change and not captured. The index is ignored because
    // ChangeLanguage takes no argument.
    dropdown->onValueChanged.AddListener([](int) {
        if (LocalizationManager* manager = LocalizationManager::instance.get()) manager->ChangeLanguage();
    });
    if (LocalizationManager* manager = LocalizationManager::instance.get()) manager->AdoptDropdown(dropdown);
    return dropdown;
}

} // namespace rs
