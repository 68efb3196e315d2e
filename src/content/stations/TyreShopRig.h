#pragma once

namespace rs {

class TyreShop;
class Transform;

// The tyre shop's moving parts under a station's "Rig": the lift under the car, four wheel
// tools (a spinning socket each, holding a hidden tyre) and four hoses, the lift's animator and
// the disabled TyreShop that the parking dispatch switches on. Built in the station's frame:
// the car stands on the origin facing +Z.
TyreShop* BuildTyreShopRig(Transform* rig);

} // namespace rs
