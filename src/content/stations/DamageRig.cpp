#include "content/stations/DamageRig.h"

#include <string>

#include "content/world/WorldKit.h"
#include "game/stations/DamageObjScript.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/media/MeshBuilder.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

namespace rs {

namespace {

using world::Show;
using world::Yaw;
namespace palette = world::palette;

struct Part {
    const char* name;
    Vector3 position;   // in the car's frame
    float yaw;          // its forward points at the car
    Vector3 size;
    float mass;         // kg: with the script's fixed forces, a lighter part hits harder
    Color color;
};

// One physics step of 2500 N on 5 kg, or 1000 N on 2 kg, leaves each part at about 10 m/s: well
// within the second the car's damage stays switched on, and hard enough to leave a dent.
const Part kParts[3] = {
    {"Crate", {0.0f, 1.0f, 4.4f}, 180.0f, {0.6f, 0.5f, 0.6f}, 5.0f, palette::trunk},
    {"Barrel", {-2.9f, 1.0f, 0.6f}, 90.0f, {0.5f, 0.6f, 0.5f}, 2.0f, palette::kerbRed},
    {"Panel", {2.9f, 1.0f, -0.9f}, 270.0f, {0.2f, 0.6f, 0.7f}, 2.0f, palette::steel},
};

Rigidbody* Debris(GameObject* rig, const Part& part) {
    GameObject* piece = GameObject::Create(part.name, rig->transform());
    piece->transform()->SetLocalPosition(part.position);
    piece->transform()->SetLocalRotation(Yaw(part.yaw));
    Show(piece, MeshBuilder::Box(part.size, part.color));
    auto* box = piece->AddComponent<BoxCollider>();
    box->size = part.size;
    auto* body = piece->AddComponent<Rigidbody>();
    body->SetMass(part.mass);
    return body;
}

} // namespace

GameObject* BuildDamageRig(GameObject* rig) {
    if (!rig) return nullptr;
    auto* script = rig->AddComponent<DamageObjScript>();
    script->rb1 = Debris(rig, kParts[0]);
    script->rb2 = Debris(rig, kParts[1]);
    script->rb3 = Debris(rig, kParts[2]);
    return rig;
}

} // namespace rs
