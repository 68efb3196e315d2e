#pragma once

#include <string_view>

namespace rs {

struct HomeScreen;
class GameObject;
class Transform;

// A screen whose own builder is still to come: a dialog saying so, with a close button that
// hides it. Never a dead end and never a crash.
GameObject* BuildPlaceholderPanel(Transform* parent, std::string_view name, std::string_view title);

// Until the showroom's own builder joins, the garage is such a dialog with BACK to the mode page
// and CONTINUE on with the always-owned first vehicle.
void BuildShowroomPlaceholder(HomeScreen& h);

} // namespace rs
