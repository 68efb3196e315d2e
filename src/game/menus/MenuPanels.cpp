/*
 * Shared helpers for the menu controllers: each resolves a Ref or a singleton at the moment of the
 * call and does nothing to it when it is null. The helpers hold no state, so the owner and field
 * names passed in exist just to make the warnings traceable. LoadSceneWithBar is a coroutine and
 * has to be started by a behaviour.
 */
#include "game/menus/MenuPanels.h"

#include <string>

#include "game/audio/SoundManager.h"
#include "game/profile/DatabaseManager.h"
#include "platform/core/AsyncOperation.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Slider.h"

namespace rs {

void MenuPanels::Show(const Ref<GameObject>& panel, bool shown, std::string_view owner, std::string_view field) {
    if (GameObject* p = panel.get()) p->SetActive(shown);
    else Log::Warning(owner, ": ", field, " is not set");
}

void MenuPanels::SetNumber(const Ref<Text>& label, long long value, std::string_view owner, std::string_view field) {
    SetText(label, std::to_string(value), owner, field);
}

void MenuPanels::SetText(const Ref<Text>& label, std::string_view text, std::string_view owner, std::string_view field) {
    if (Text* t = label.get()) t->SetText(text);
    else Log::Warning(owner, ": ", field, " is not set");
}

void MenuPanels::Click() {
    if (SoundManager* sound = SoundManager::instance.get()) sound->PlayOneShotClip(sound->buttonClickClip);
}

// Returns null after the warning, so callers must test the result before using it.
DatabaseManager* MenuPanels::Profile(std::string_view owner, std::string_view forWhat) {
    DatabaseManager* profile = DatabaseManager::instance.get();
    if (!profile) Log::Warning(owner, ": no profile for ", forWhat);
    return profile;
}

// Both parameters are taken by value because the routine outlives the call that started it; a
// reference to a temporary name would dangle after the first wait.
Routine MenuPanels::LoadSceneWithBar(std::string sceneName, Ref<Slider> bar) {
    co_await NextFrame{};
    std::shared_ptr<AsyncOperation> load = SceneManager::LoadSceneAsync(sceneName);
    if (!load) co_return;
    while (!load->isDone()) {
        // The bar is looked up again on each pass, so a slider that is gone by then is skipped
        // while the load goes on.
        if (Slider* slider = bar.get()) slider->SetValue(load->progress());
        co_await NextFrame{};
    }
}

} // namespace rs
