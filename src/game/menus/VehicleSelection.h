#pragma once

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Vector3.h"

namespace rs {

class CameraRotate;
class GameObject;
class Image;
class Slider;
class Text;

// The showroom: one vehicle at a time on the turntable spot, its three bars, its price or the
// button to take it, buying with coins, and the way on to the level selection (challenge mode)
// or straight into a free drive.
class VehicleSelection final : public Behaviour {
public:
    // Of the remaining distance to the shown vehicle's value, per frame.
    static constexpr float barEasing = 0.05f;

    Ref<GameObject> selectButton;
    Ref<GameObject> buyButton;
    Ref<GameObject> modeSelectionPanel;
    Ref<GameObject> levelSelectionPanel;
    Ref<GameObject> notEnoughCashPanel;
    Ref<GameObject> storePanel;
    Ref<GameObject> nextButton;
    Ref<GameObject> prevButton;
    Ref<Image> raceFillBar;
    Ref<Image> brakeFillBar;
    Ref<Image> handlingFillBar;
    Ref<Text> priceText;
    Ref<Text> coinsText;
    int currentVehicle = 0;
    std::vector<bool> vehiclesUnlocked;
    std::vector<int> prices;
    std::vector<float> race;
    std::vector<float> brake;
    std::vector<float> handling;
    std::vector<float> desiredDistance;
    Ref<CameraRotate> cameraRotate;
    // The turntable's turn: it runs only while the showroom is open, so behind the other menus
    // the room is a still picture and is not drawn again every frame.
    Ref<Behaviour> turntableTurn;
    Vector3 activePos{0.0f, 0.3f, -3.5f};
    std::vector<Ref<GameObject>> vehicles;
    Ref<GameObject> loadingPanel;
    Ref<Slider> loadingSlider;
    // Shows the shown model's name, which is also the vehicle's name in analytics.
    Ref<Text> nameText;

    void Next();
    void Previous();
    void BuyVehicle();
    void Continue();
    void OpenStore();
    void Back();
    void CloseNotEnoughCashPanel();

    int vehicleCount() const { return int(prices.size()); }
    bool IsOwned(int i) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Reflect(FieldVisitor& visitor) override;

private:
    void ShowModel(int i, bool shown);
    void ShowOwnership();
    void SetCameraDistance();
    void ShowBalance();
    void CheckStoredVehicle() const;
    std::string VehicleName(int i) const;

    bool shownBefore_ = false;
    bool loading_ = false;
};

} // namespace rs
