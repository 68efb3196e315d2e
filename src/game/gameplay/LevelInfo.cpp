/*
 * Labels a level's ticket machine and exposes the level's settings to field visitors. On creation,
 * Awake looks for a machine among the children and writes the text that PriceLabel picks for the
 * job; a level without a machine is left alone.
 */
#include "game/gameplay/LevelInfo.h"

#include "game/gameplay/ATMPay.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"

namespace rs {

std::string_view LevelInfo::PriceLabel(LevelType type) {
    switch (type) {
    case LevelType::Park: return "Parking Price";
    case LevelType::Wash: return "Washing Price";
    case LevelType::Repair: return "Repairing Price";
    case LevelType::Service: return "Service Price";
    case LevelType::Tyre: return "Tyres Price";
    case LevelType::Makeover: return "Paint Price";
    // Fuel has no label of its own and leaves the switch for the shared fallback, as would a
    // stored number that matches no enumerator.
    case LevelType::Fuel: break;
    }
    return "Price";
}

void LevelInfo::Awake() {
    // Awake runs once the whole template is built, so the machine and its label are in place.
    ATMPay* machine = GetComponentInChildren<ATMPay>();
    // Having no machine is normal, so it passes silently; a machine without a label is reported.
    if (!machine) return;
    TextMeshLabel* label = machine->textMesh.get();
    if (!label) {
        Log::Warning("LevelInfo '", name(), "': the ticket machine '", machine->name(), "' has no textMesh to label");
        return;
    }
    label->text = std::string(PriceLabel(levelType));
}

void LevelInfo::Reflect(FieldVisitor& visitor) {
    // The base class visits its own fields first. A level field missing from this list would not
    // reach the visitor.
    Behaviour::Reflect(visitor);
    visitor.Field("vehicleStartPos", vehicleStartPos);
    visitor.Field("parkingEndPos", parkingEndPos);
    visitor.Field("levelType", levelType);
    visitor.Field("cameraEndPos", cameraEndPos);
    visitor.Field("parkingPoint", parkingPoint);
    visitor.Field("worker", worker);
    visitor.Field("activeObj", activeObj);
    visitor.Field("deactiveObj", deactiveObj);
    visitor.Field("serviceStationNumber", serviceStationNumber);
    visitor.Field("levelObjective", levelObjective);
    visitor.Field("levelTime", levelTime);
    visitor.Field("levelReward", levelReward);
    visitor.Field("shortDescription", shortDescription);
    visitor.Field("trafficVehicles", trafficVehicles);
}

} // namespace rs
