/*
 * Creates one brush and one sticker tool, tells the follow camera's orbit about both, and hooks
 * the paint panel's buttons to them. A click plays the button sound, changes one setting on a
 * tool, then gives that tool the pointer through ToolChoice. Run it once per HUD: each call adds
 * handlers to the buttons and removes none.
 */
#include "content/stations/MakeoverRig.h"

#include <array>
#include <memory>
#include <vector>

#include "content/hud/GameHud.h"
#include "game/audio/SoundManager.h"
#include "game/gameplay/GameManager.h"
#include "game/stations/CameraOrbit.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/kits/PaintBrush.h"
#include "platform/kits/PaintScreenPainter.h"
#include "platform/kits/PaintSticker.h"
#include "platform/kits/PaintStickerArt.h"
#include "platform/kits/PaintToolButton.h"
#include "platform/ui/DragArea.h"
#include "platform/ui/Image.h"

namespace rs {

namespace {

constexpr std::array<float, 3> kBrushRadii = {3.0f, 6.0f, 11.0f};   // texels: S, M, L

void Click() {
    if (SoundManager* sound = SoundManager::instance.get()) sound->PlayOneShotClip(sound->buttonClickClip);
}

// Only the chosen tool's painter takes the pointer; the other waits.
struct ToolChoice {
    // Looked up again on each pick, so a painter that get() no longer yields is skipped.
    Ref<PaintScreenPainter> brush;
    Ref<PaintScreenPainter> sticker;
    void Pick(bool useBrush) const {
        if (PaintScreenPainter* b = brush.get()) b->SetEnabled(useBrush);
        if (PaintScreenPainter* s = sticker.get()) s->SetEnabled(!useBrush);
    }
};

} // namespace

void BuildMakeoverRig(const GameHud& hud, GameManager& manager) {
    GameObject* root = GameObject::Create("PaintTools");
    GameObject* brushObject = GameObject::Create("Brush", root->transform());
    auto* brush = brushObject->AddComponent<PaintBrush>();
    brush->radius = kBrushRadii[1];
    auto* brushPainter = brushObject->AddComponent<PaintScreenPainter>();
    GameObject* stickerObject = GameObject::Create("Sticker", root->transform());
    auto* sticker = stickerObject->AddComponent<PaintSticker>();
    auto* stickerPainter = stickerObject->AddComponent<PaintScreenPainter>();
    // Matches what Pick(true) leaves, so just one painter is on before the first click.
    stickerPainter->SetEnabled(false);
    const std::vector<std::shared_ptr<Texture>> art = PaintStickerArt::DefaultSet();
    // The sticker tool has an image before any button is pressed; front() needs the set to be
    // non-empty.
    sticker->image = art.front();

    GameObject* cameraObject = manager.followCamera ? manager.followCamera->gameObject() : nullptr;
    if (!cameraObject) {
        Log::Error("MakeoverRig: no follow camera; the makeover has no orbit view");
    } else {
        CameraOrbit* orbit = cameraObject->GetComponent<CameraOrbit>();
        // An orbit already on the camera is reused and keeps its enabled state; only a new one is
        // switched off.
        if (!orbit) {
            orbit = cameraObject->AddComponent<CameraOrbit>();
            orbit->SetEnabled(false);   // the makeover parking switches it on
        }
        orbit->tutorialHand = hud.tutorialHand;
        orbit->paintTools = {Ref<Component>(brush), Ref<Component>(sticker)};
        if (hud.makeoverDragArea) orbit->BindDrag(*hud.makeoverDragArea);
    }

    // The handlers outlive this call, so they capture copies of these handles, not references to
    // locals.
    const ToolChoice choice{brushPainter, stickerPainter};
    const Ref<PaintBrush> brushRef(brush);
    const Ref<PaintSticker> stickerRef(sticker);
    for (PaintToolButton* button : hud.paintColorButtons) {
        // The colour is read once, here: recolouring a swatch later won't change what its button
        // paints. A button without an Image gives white.
        const Image* swatch = button->gameObject()->GetComponent<Image>();
        const Color color = swatch ? swatch->color : Color::white();
        button->onSelect.Add([choice, brushRef, color] {
            Click();
            if (PaintBrush* b = brushRef.get()) b->color = color;
            choice.Pick(true);
        });
    }
    // Pairs buttons with radii by index and stops at the shorter list: with five buttons, the last
    // two would stay unwired. Choosing a size also switches back to the brush.
    for (std::size_t i = 0; i < hud.paintSizeButtons.size() && i < kBrushRadii.size(); ++i) {
        hud.paintSizeButtons[i]->onSelect.Add([choice, brushRef, radius = kBrushRadii[i]] {
            Click();
            if (PaintBrush* b = brushRef.get()) b->radius = radius;
            choice.Pick(true);
        });
    }
    // Each handler keeps its own shared pointer to the image, since the art list ends with this
    // call.
    for (std::size_t i = 0; i < hud.stickerButtons.size() && i < art.size(); ++i) {
        hud.stickerButtons[i]->onSelect.Add([choice, stickerRef, image = art[i]] {
            Click();
            if (PaintSticker* s = stickerRef.get()) s->image = image;
            choice.Pick(false);
        });
    }
}

} // namespace rs
