#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/models/ComplexLayout.h"
#include "game/gameplay/LevelType.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

namespace rs {

// A position and euler angles (degrees), as the level file stores a transform.
struct Pose {
    Vector3 position;
    Vector3 euler;
};

struct DirtPatch {
    Vector3 position;
    Vector2 size{6.0f, 6.0f};   // x by z, metres
};

// One challenge level as stored in levels.json: every LevelInfo field and what the level adds
// to the complex (its parking spot, pickups, dirt, ticket gate, worker).
struct LevelData {
    static constexpr int kCount = 35;   // level indices 0..34
    // Levels below this index run without ambient traffic.
    static constexpr int kFirstTrafficLevel = 5;

    int index = 0;
    Pose vehicleStartPos;
    Pose parkingEndPos;
    LevelType levelType = LevelType::Park;
    Pose cameraEndPos;
    int serviceStationNumber = 0;
    std::string levelObjective;
    int levelTime = 120;
    int levelReward = 100;
    std::string shortDescription;
    // The two lines under the level's button in the level selection.
    std::string objs1;
    std::string objs2;

    // The marked spot: where its trigger and marking sit, which way a parked car faces, and
    // its size (width by length).
    Pose parkingSpot;
    Vector2 parkingSpotSize{3.6f, 6.5f};
    std::vector<Vector3> coins;
    std::vector<Vector3> gifts;
    std::vector<DirtPatch> dirt;
    std::optional<ComplexLayout::TicketGate> ticketGate;
    std::optional<Pose> worker;
    int traffic = 0;   // ambient vehicles the level is meant to run with
    // The drive the level is laid out for, start to spot along the roads; coins sit on it.
    std::vector<Vector3> route;

    // Metres along the route, or straight from the start to the end pose without one.
    float DriveDistance() const;

    // A plain parking job at `index`: what a level the file gets wrong turns into.
    static LevelData Fallback(int index);
};

std::string_view LevelTypeName(LevelType type);
std::string_view TicketGateName(ComplexLayout::TicketGate gate);

struct LevelList {
    std::vector<LevelData> levels;
    int problems = 0;
};

// Reads a levels.json text. Never throws: a text that cannot be used at all gives the built-in
// level 0; a level with any bad field logs each problem and becomes LevelData::Fallback.
LevelList ParseLevels(std::string_view text, std::string_view fileName = "levels.json");
LevelList LoadLevels(const std::filesystem::path& file);
// The shipped levels.json, read once per run.
const std::vector<LevelData>& ShippedLevels();

} // namespace rs
