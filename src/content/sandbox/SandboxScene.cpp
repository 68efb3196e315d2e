#include "content/sandbox/SandboxScene.h"

#include "content/sandbox/SandboxButton.h"
#include "content/sandbox/SandboxCounter.h"
#include "content/sandbox/SandboxSpinner.h"
#include "platform/core/GameObject.h"

namespace rs {

void BuildSandboxScene() {
    GameObject* root = GameObject::Create("Sandbox");

    GameObject* spinner = GameObject::Create("Spinner", root->transform());
    spinner->transform()->SetLocalPosition({0, 1, 5});
    spinner->AddComponent<SandboxSpinner>();

    GameObject* panel = GameObject::Create("Panel", root->transform());
    panel->SetActive(false);
    GameObject* button = GameObject::Create("Button", panel->transform());
    button->AddComponent<SandboxButton>();

    GameObject* counter = GameObject::Create("Counter", root->transform());
    counter->AddComponent<SandboxCounter>()->panel = panel;

    GameObject* alwaysButton = GameObject::Create("StartButton", root->transform());
    alwaysButton->AddComponent<SandboxButton>();
}

} // namespace rs
