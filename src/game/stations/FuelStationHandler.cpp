/*
 * Starts a coroutine that waits one frame and then ends; the worker reference is only reflected,
 * not used here.
 */
#include "game/stations/FuelStationHandler.h"

#include "platform/core/FieldVisitor.h"

namespace rs {

void FuelStationHandler::Start() { StartCoroutine(StartSequence()); }

Routine FuelStationHandler::StartSequence() { co_await NextFrame{}; }

void FuelStationHandler::Reflect(FieldVisitor& visitor) {
    Behaviour::Reflect(visitor);
    visitor.Field("worker", worker);
}

} // namespace rs
