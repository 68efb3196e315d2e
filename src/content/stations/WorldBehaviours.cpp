#include "content/stations/WorldBehaviours.h"

#include <string>

#include "content/world/ComplexWorld.h"
#include "content/world/WorldKit.h"
#include "game/stations/Blades.h"
#include "game/stations/CoinsRotator.h"
#include "game/stations/FuelStationHandler.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Transform.h"
#include "platform/media/MeshBuilder.h"

namespace rs {

namespace {

constexpr int coinsPerRing = 8;
const Color gold{1.0f, 0.82f, 0.15f, 1.0f};

// Coins stand on edge in a horizontal circle; each one's own up axis is the world's, so the
// rotator flips them like coins rather than rolling them round the ring.
void CoinRing(const char* name, GameObject* station, Vector3 localCentre, float radius) {
    if (!station) return;
    GameObject* ring = GameObject::Create(name, station->transform());
    ring->transform()->SetLocalPosition(localCentre);
    const auto coinMesh =
        MeshBuilder().AddCylinder(0.35f, 0.06f, 16, gold, {{}, Quaternion::Euler(90.0f, 0.0f, 0.0f)}).Build("Coin");
    for (int i = 0; i < coinsPerRing; ++i) {
        const float a = float(i) * 2.0f * Mathf::PI / float(coinsPerRing);
        GameObject* coin = GameObject::Create("Coin" + std::to_string(i), ring->transform());
        coin->transform()->SetLocalPosition({radius * Mathf::Cos(a), 0.0f, radius * Mathf::Sin(a)});
        coin->transform()->SetLocalEulerAngles({0.0f, float(i) * 45.0f, 0.0f});
        world::Show(coin, coinMesh);
    }
    ring->AddComponent<CoinsRotator>();
}

// A tyre on a post over the shop roof, spinning about the world X axis.
void TyreSign(GameObject* shop, float roofHeight) {
    if (!shop) return;
    GameObject* post = GameObject::Create("SignPost", shop->transform());
    post->transform()->SetLocalPosition({0.0f, roofHeight + 0.9f, 0.0f});
    world::Show(post, MeshBuilder::Box({0.2f, 1.4f, 0.2f}, world::palette::steel));
    GameObject* tyre = GameObject::Create("SpinningTyre", shop->transform());
    tyre->transform()->SetLocalPosition({0.0f, roofHeight + 2.2f, 0.0f});
    world::Show(tyre, MeshBuilder()
                          .AddCylinder(0.9f, 0.45f, 14, world::palette::dark, {{}, Quaternion::Euler(0.0f, 0.0f, 90.0f)})
                          .AddCylinder(0.45f, 0.5f, 10, world::palette::steel, {{}, Quaternion::Euler(0.0f, 0.0f, 90.0f)})
                          .Build("SpinningTyre"));
    tyre->AddComponent<Blades>()->rotateDirection = RotateDirection::Left;
}

GameObject* Station(ComplexWorld& w, int index) {
    return std::size_t(index) < w.serviceStations.size() ? w.serviceStations[std::size_t(index)] : nullptr;
}

} // namespace

void BuildWorldBehaviours(ComplexWorld& w) {
    namespace L = ComplexLayout;
    CoinRing("CoinRing", Station(w, ComplexWorld::FuelStation), {0.0f, 7.2f, 0.0f}, 2.2f);
    CoinRing("CoinRing", Station(w, ComplexWorld::MakeoverSpot), {0.0f, L::kMakeoverBoothSize.y + 2.0f, 0.0f}, 1.8f);
    TyreSign(Station(w, ComplexWorld::TyreShop0), L::kTyreShopSize.y);
    TyreSign(Station(w, ComplexWorld::TyreShop1), L::kTyreShopSize.y);

    // Fuelling runs on the player's car; the bay's handler only keeps its attendant and is
    // never switched on.
    if (GameObject* fuel = Station(w, ComplexWorld::FuelStation)) {
        auto* handler = fuel->AddComponent<FuelStationHandler>();
        if (!w.fuelAttendants.empty()) handler->worker = w.fuelAttendants.front();
        handler->SetEnabled(false);
    }
}

} // namespace rs
