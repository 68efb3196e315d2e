/*
 * Builds the sandbox in code as two separate groups of objects. The "Sandbox" tree holds the
 * working parts: a spinner, two buttons and a counter that reveals a hidden panel. The view around
 * it has the camera, light, props and a HUD. The counter links them, so it is created first and
 * then handed to BuildSandboxView, where the HUD takes a reference to it and reads it every frame.
 */
#include "content/sandbox/SandboxScene.h"

#include "content/sandbox/SandboxButton.h"
#include "content/sandbox/SandboxCounter.h"
#include "content/sandbox/SandboxHud.h"
#include "content/sandbox/SandboxSpinner.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/media/Camera.h"
#include "platform/media/Light.h"
#include "platform/media/Material.h"
#include "platform/media/MeshBuilder.h"
#include "platform/media/MeshFilter.h"
#include "platform/media/MeshRenderer.h"
#include "platform/media/ParticleSystem.h"
#include "platform/media/RenderSettings.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"

namespace rs {

namespace {

// The object must not have these components yet, since both are added here. Colour comes with the
// mesh, so all objects can use the same material settings.
void Show(GameObject* object, std::shared_ptr<Mesh> mesh) {
    object->AddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
    object->AddComponent<MeshRenderer>()->SetSharedMaterial(Material::Create("Sandbox"));
}

// `position` is the centre of the box, so a prop stands on the ground when its y is half its
// height, as with BlueBox at 0.75 for a size of 1.5.
GameObject* Prop(const char* name, Transform* parent, Vector3 position, Vector3 size, Color color) {
    GameObject* box = GameObject::Create(name, parent);
    box->transform()->SetLocalPosition(position);
    Show(box, MeshBuilder::Box(size, color));
    return box;
}

// Something to look at in a window: ground, a few props, a light, a camera and a small HUD.
// Kept outside the "Sandbox" root so that tree stays what tools and tests know.
void BuildSandboxView(SandboxCounter* counter) {
    RenderSettings::SetAmbientLight({0.35f, 0.38f, 0.45f, 1.0f});
    RenderSettings::SetFog(true);
    RenderSettings::SetFogColor({0.62f, 0.76f, 0.9f, 1.0f});
    RenderSettings::SetFogDensity(0.012f);

    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->transform()->SetLocalPosition({0.0f, 4.5f, -5.0f});
    // Comes after the position is set, because the direction depends on where the camera stands.
    // The target is just below the spinner's centre at (0, 1, 5).
    cameraObject->transform()->LookAt(Vector3{0.0f, 0.8f, 5.0f});
    auto* camera = cameraObject->AddComponent<Camera>();
    // Same colour as the fog, so distant ground fades into the background without a visible edge.
    // Change both together.
    camera->backgroundColor = {0.62f, 0.76f, 0.9f, 1.0f};

    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetLocalEulerAngles({50.0f, -30.0f, 0.0f});
    auto* light = sun->AddComponent<Light>();
    light->color = {1.0f, 0.96f, 0.88f, 1.0f};
    light->shadows = true;

    GameObject* ground = GameObject::Create("Ground");
    Show(ground, MeshBuilder::Plane(60.0f, 60.0f, 6, Color(0.42f, 0.6f, 0.36f)));

    GameObject* props = GameObject::Create("Props");
    // Its underside lies on the ground and its surface is 0.02 above, which keeps the two from
    // flickering through each other.
    Prop("Road", props->transform(), {0.0f, 0.01f, 8.0f}, {6.0f, 0.02f, 40.0f}, Color(0.3f, 0.3f, 0.32f));
    Prop("RedBox", props->transform(), {-3.5f, 0.5f, 6.0f}, {1.0f, 1.0f, 1.0f}, Color(0.85f, 0.2f, 0.15f));
    Prop("BlueBox", props->transform(), {3.2f, 0.75f, 7.5f}, {1.5f, 1.5f, 1.5f}, Color(0.2f, 0.35f, 0.85f));
    Prop("Crate", props->transform(), {2.0f, 0.4f, 3.5f}, {0.8f, 0.8f, 0.8f}, Color(0.8f, 0.6f, 0.3f));
    GameObject* fountain = GameObject::Create("Fountain", props->transform());
    fountain->transform()->SetLocalPosition({-2.5f, 0.2f, 10.0f});
    auto* particles = fountain->AddComponent<ParticleSystem>();
    particles->startColor = {0.75f, 0.9f, 1.0f, 0.8f};
    particles->emissionRate = 40.0f;
    particles->startSpeed = 4.0f;
    particles->startSize = 0.25f;
    particles->gravityModifier = 0.6f;
    particles->lifetime = 1.2f;
    // At 40 particles a second living 1.2 seconds, about 48 exist at once, well under this limit.
    particles->SetMaxParticles(200);

    GameObject* hud = GameObject::Create("HUD");
    hud->AddComponent<UIRect>()->Stretch();
    hud->AddComponent<Canvas>();
    GameObject* panel = GameObject::Create("Panel", hud->transform());
    auto* panelRect = panel->AddComponent<UIRect>();
    // Anchor and pivot are both the top left corner, so the offset of 24, -24 is a margin in from
    // that corner at any window size.
    panelRect->SetAnchor({0.0f, 1.0f});
    panelRect->pivot = {0.0f, 1.0f};
    panelRect->anchoredPosition = {24.0f, -24.0f};
    panelRect->sizeDelta = {360.0f, 110.0f};
    auto* panelImage = panel->AddComponent<Image>();
    panelImage->color = {0.08f, 0.1f, 0.14f, 0.8f};
    // The HUD is for display only; its graphics are all kept out of pointer hits so they don't
    // block clicks.
    panelImage->raycastTarget = false;

    GameObject* labelObject = GameObject::Create("Seconds", panel->transform());
    auto* labelRect = labelObject->AddComponent<UIRect>();
    labelRect->anchorMin = {0.0f, 0.45f};
    labelRect->anchorMax = {1.0f, 1.0f};
    // Relative to the anchored area: the label is 32 narrower than the panel, which leaves 16 on
    // each side. The bar below uses the same inset, so their edges line up.
    labelRect->sizeDelta = {-32.0f, -12.0f};
    auto* label = labelObject->AddComponent<Text>();
    // Gives the text its first value before the HUD's first update.
    label->SetText(counter->label);
    label->SetFontSize(34);
    label->alignment = TextAlignment::MiddleLeft;
    label->raycastTarget = false;

    GameObject* bar = GameObject::Create("Bar", panel->transform());
    auto* barRect = bar->AddComponent<UIRect>();
    barRect->anchorMin = {0.0f, 0.0f};
    barRect->anchorMax = {1.0f, 0.0f};
    barRect->pivot = {0.5f, 0.0f};
    barRect->anchoredPosition = {0.0f, 18.0f};
    barRect->sizeDelta = {-32.0f, 22.0f};
    auto* barImage = bar->AddComponent<Image>();
    barImage->color = {0.25f, 0.25f, 0.3f, 1.0f};
    barImage->raycastTarget = false;
    GameObject* fillObject = GameObject::Create("Fill", bar->transform());
    fillObject->AddComponent<UIRect>()->Stretch();
    auto* fill = fillObject->AddComponent<Image>();
    fill->color = {0.98f, 0.78f, 0.2f, 1.0f};
    // The fill covers the whole bar and is cut off horizontally by the fill amount, so SandboxHud
    // never has to resize it.
    fill->type = ImageType::Filled;
    fill->fillMethod = FillMethod::Horizontal;
    fill->SetFillAmount(0.0f);
    fill->raycastTarget = false;

    auto* view = hud->AddComponent<SandboxHud>();
    // SandboxHud does nothing without a counter, and skips the label or the bar if that reference
    // is empty.
    view->counter = counter;
    view->label = label;
    view->fill = fill;
}

} // namespace

void BuildSandboxScene() {
    GameObject* root = GameObject::Create("Sandbox");

    GameObject* spinner = GameObject::Create("Spinner", root->transform());
    spinner->transform()->SetLocalPosition({0, 1, 5});
    spinner->AddComponent<SandboxSpinner>();
    // A two-tone block, so its turning shows.
    Show(spinner, MeshBuilder()
                      .AddBox({1.4f, 1.0f, 1.4f}, Color(0.95f, 0.55f, 0.1f))
                      .AddBox({0.7f, 0.5f, 0.7f}, Color(0.95f, 0.95f, 0.9f), {{0.0f, 0.75f, 0.0f}})
                      .Build("Spinner"));

    GameObject* panel = GameObject::Create("Panel", root->transform());
    // Hidden along with the button inside it until the counter reaches showPanelAt, 3 by default.
    // This is a different object from the HUD's "Panel", so a search by name alone can be
    // ambiguous.
    panel->SetActive(false);
    GameObject* button = GameObject::Create("Button", panel->transform());
    button->AddComponent<SandboxButton>();

    GameObject* counter = GameObject::Create("Counter", root->transform());
    auto* count = counter->AddComponent<SandboxCounter>();
    // Without this reference the counter would still count, but the panel would stay hidden.
    count->panel = panel;

    // Sits outside the panel, so there is a button to click from the start.
    GameObject* alwaysButton = GameObject::Create("StartButton", root->transform());
    alwaysButton->AddComponent<SandboxButton>();

    BuildSandboxView(count);
}

} // namespace rs
