#pragma once

namespace rs {

class GameObject;

// The repair levels' damage object (GameManager.damageObj): three loose parts around a car
// standing on the rig's origin facing +Z, each aimed at the body, and the DamageObjScript that
// flings them when the gameplay first shows the rig over the vehicle. Returns the rig.
GameObject* BuildDamageRig(GameObject* rig);

} // namespace rs
