#pragma once

#include <memory>

#include "platform/core/Color.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

namespace rs {

class Mesh;
class MeshBuilder;

// The small things a level puts around the complex, as shared low-poly meshes.
namespace PropMeshes {

std::shared_ptr<Mesh> Coin();                                   // gold disc standing up, facing Z
std::shared_ptr<Mesh> Gift();                                   // wrapped box with a ribbon
std::shared_ptr<Mesh> DirtPatch(const Vector2& size);           // flat brown blotch on the ground
std::shared_ptr<Mesh> ParkingMarking(const Vector2& size);      // painted frame and a "P" bar, on the ground
std::shared_ptr<Mesh> SpotBeacon();                             // the arrow floating high over the target spot
// Paints `number` in road-paint figures lying on the ground, centred on `centre` (the builder's
// space), upright for a driver facing `yawDegrees`.
void AddNumber(MeshBuilder& paint, int number, const Vector3& centre, float yawDegrees, const Color& color);
std::shared_ptr<Mesh> TicketMachine();                          // pay column with a screen
std::shared_ptr<Mesh> BarrierPost();
std::shared_ptr<Mesh> BarrierArm(float length);                 // striped arm along +X from its hinge
std::shared_ptr<Mesh> Worker(const Color& overalls);            // a standing figure, 1.8 m
std::shared_ptr<Mesh> Nozzle();                                 // fuel nozzle the attendant holds

} // namespace PropMeshes

} // namespace rs
