#pragma once

#include <string>
#include <string_view>

#include "game/gameplay/LevelType.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace rs {

// The definition of a challenge level, on the root of its template: the job, the poses, the
// clock and the pay. The rest of the gameplay reads these fields; the only thing a level does
// by itself is label its ticket machine when it is created.
class LevelInfo final : public Behaviour {
public:
    Ref<Transform> vehicleStartPos;
    Ref<Transform> parkingEndPos;
    LevelType levelType = LevelType::Park;
    Ref<Transform> cameraEndPos;
    Ref<GameObject> parkingPoint;
    Ref<GameObject> worker;
    Ref<GameObject> activeObj;
    Ref<GameObject> deactiveObj;
    int serviceStationNumber = 0;
    std::string levelObjective;
    int levelTime = 0;
    int levelReward = 0;
    std::string shortDescription;
    // Computer-driven cars the level runs with; below 0 the scene's traffic keeps its own limit.
    int trafficVehicles = -1;

    // The ticket machine's label for a job; "Price" for any type without one of its own.
    static std::string_view PriceLabel(LevelType type);

    void Awake() override;
    void Reflect(FieldVisitor& visitor) override;
};

} // namespace rs
