#pragma once

namespace rs {

class Transform;
class WashStoreHandler;

// The wash bay's moving parts under a station's "Rig": a shower arch with two water sprays, a
// foam arch, and a brush gantry with a front, a roof and a bonnet brush, each with its spray;
// their animators, and the disabled WashStoreHandler (on the station itself) that the wash
// choice switches on. Built in the station's frame: the car stands on the origin facing +Z.
WashStoreHandler* BuildWashBayRig(Transform* rig);

} // namespace rs
