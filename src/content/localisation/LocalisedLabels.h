#pragma once

#include <span>
#include <string_view>

namespace rs {

class Dropdown;
class Text;
class Transform;

// The text table made available as the "LocalizationData" asset, and the one localisation
// manager of the run made if there is none yet. Scene builders call it before they make any
// localised label.
void EnsureLocalisation();

// Makes `chooser` the language drop-down of the run's localisation manager: it shows the
// language in use, and a choice changes every shown label at once.
void UseLanguageChooser(Dropdown* chooser);

// Makes `label` follow the chosen language under `key`. Translations run longer than English
// (German above all), so the label shrinks to fit instead of spilling out of its box.
void Localise(Text* label, std::string_view key);

// A label found by its object path under `root` ("Card/Title"); a button stands for its caption.
struct LabelKey {
    std::string_view path;
    std::string_view key;
};
// Returns how many paths named no label (each one logged).
int LocaliseAll(Transform* root, std::span<const LabelKey> labels);

} // namespace rs
