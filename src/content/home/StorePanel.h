#pragma once

#include <vector>

namespace rs {

class GameObject;
class Store;
class Text;
class Transform;

struct StorePanel {
    GameObject* panel = nullptr;   // carries the Store; hidden until opened
    Store* controller = nullptr;
};

// The coin store dialog: the balance, four pack tiles (coins, videos watched of needed, a watch
// button) and a close button. `balanceLabels` are the screens' own coin labels under the store,
// brought up to date when it closes.
StorePanel BuildStorePanel(Transform* canvas, std::vector<Text*> balanceLabels);

} // namespace rs
