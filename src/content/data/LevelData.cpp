/*
 * Turns the text of a level file into a list of checked LevelData values. Control runs from
 * ShippedLevels, which finds the file, through LoadLevels, which reads it, to ParseLevels, which
 * checks the outer shape and hands each array entry to ReadLevel. A level's position in the array
 * is its index. One error anywhere in an entry replaces the whole level with LevelData::Fallback,
 * while a file that is unusable as a whole gives a list holding just the built-in level 0, so a
 * returned list is never empty. Problem counts add up in LevelList::problems along the way.
 */
#include "content/data/LevelData.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "content/data/DataFiles.h"
#include "content/data/JsonFields.h"
#include "platform/core/Log.h"

namespace rs {

namespace {

namespace layout = ComplexLayout;

// Used in both directions: ReadLevel turns a name into its position, LevelTypeName turns the
// position back into a name.
const std::vector<std::string_view>& TypeNames() {
    // In LevelType's value order, so the position is the value.
    static const std::vector<std::string_view> names = {"Park", "Wash", "Repair", "Service", "Fuel", "Tyre", "Makeover"};
    return names;
}

// ReadLevel casts the position straight to TicketGate, so the order must follow that enum. A name
// inserted in the middle would shift the gates after it.
const std::vector<std::string_view>& GateNames() {
    static const std::vector<std::string_view> names = {"NorthLot", "SouthLot", "Wash", "Fuel", "Tyre", "Repair"};
    return names;
}

// Bounds for every position in a level entry: x and z within the complex's half extent of the
// origin, y from -1 to 40.
const Vector3 kPosMin{-layout::kHalfExtent, -1.0f, -layout::kHalfExtent};
const Vector3 kPosMax{layout::kHalfExtent, 40.0f, layout::kHalfExtent};
// A full turn either way, so -90 and 270 are both accepted for the same heading.
const Vector3 kEulerMin{-360.0f, -360.0f, -360.0f};
const Vector3 kEulerMax{360.0f, 360.0f, 360.0f};

// The nested reader shares its error count with `f`, so a bad component in here also makes f.ok()
// false and costs the caller the whole level.
Pose ReadPose(JsonFields& f, std::string_view field, const Pose& fallback) {
    JsonFields p = f.Object(field);
    Pose out;
    out.position = p.Vec3("position", kPosMin, kPosMax, fallback.position);
    out.euler = p.Vec3("euler", kEulerMin, kEulerMax, fallback.euler);
    return out;
}

// `lift` raises only y. The fallback level starts and ends its car 0.2 above the spot but lays the
// parking marking at the spot's own height.
Pose GroundPose(const layout::Spot& spot, float lift = 0.0f) {
    return {spot.position + Vector3(0.0f, lift, 0.0f), Vector3(0.0f, spot.yawDegrees, 0.0f)};
}

// Behind the parked car's right shoulder, looking down at it.
Pose CameraFor(const layout::Spot& spot) {
    // Yaw is measured from +z towards +x: yaw 0 gives forward (0, 0, 1) and right (1, 0, 0), yaw
    // 90 gives forward (1, 0, 0) and right (0, 0, -1).
    const float yaw = spot.yawDegrees * Mathf::Deg2Rad;
    const Vector3 fwd(std::sin(yaw), 0.0f, std::cos(yaw));
    const Vector3 right(fwd.z, 0.0f, -fwd.x);
    // Seven back, three right and four up. For a spot at the origin with yaw 0 the camera stands
    // at (3, 4, -7).
    const Vector3 at = spot.position - fwd * 7.0f + right * 3.0f + Vector3(0.0f, 4.0f, 0.0f);
    const Vector3 to = spot.position - at;
    // x comes before z in atan2 because yaw counts from +z. In the same example `to` is (-3, -4,
    // 7), which gives a yaw of about -23 degrees.
    const float lookYaw = std::atan2(to.x, to.z) * Mathf::Rad2Deg;
    // y is negated so that looking down is a positive pitch: 4 down over a ground distance of
    // about 7.6 gives about 28 degrees.
    const float pitch = std::atan2(-to.y, std::sqrt(to.x * to.x + to.z * to.z)) * Mathf::Rad2Deg;
    return {at, Vector3(pitch, lookYaw, 0.0f)};
}

// Reads one entry to its end even after an error, so a single load logs the problems of all its
// fields, and decides only at the bottom between the level read and the fallback. `problems` grows
// by the number of errors found.
LevelData ReadLevel(const nlohmann::json& entry, int index, std::string_view fileName, int& problems) {
    const std::string context = std::string(fileName) + ": level " + std::to_string(index);
    const std::string consequence = "level " + std::to_string(index) + " becomes a Park level with defaults";
    const LevelData fallback = LevelData::Fallback(index);
    if (!entry.is_object()) {
        // JsonFields reads the fields of an object, so any other kind of entry is logged by hand
        // here, with the same context and consequence texts.
        Log::Error(context, ": is ", DescribeJson(entry), ", expected an object; ", consequence);
        ++problems;
        return fallback;
    }
    JsonFields f(entry, context, consequence);
    LevelData d;
    d.index = index;
    // An out-of-range index comes back as `index`, already counted, and so is not reported again
    // below. An index that is in range but out of place, such as 7 at position 5, is caught by the
    // comparison.
    const int storedIndex = f.Integer("index", 0, LevelData::kCount - 1, index);
    if (storedIndex != index) {
        f.Fail("index", "is " + std::to_string(storedIndex) + " at position " + std::to_string(index));
    }
    d.vehicleStartPos = ReadPose(f, "vehicleStartPos", fallback.vehicleStartPos);
    d.parkingEndPos = ReadPose(f, "parkingEndPos", fallback.parkingEndPos);
    // A type name that is not in the table reads as Park, so the station and worker rules below do
    // not add follow-on errors for a type that was never known.
    d.levelType = LevelType(f.Choice("levelType", TypeNames(), int(LevelType::Park)));
    d.cameraEndPos = ReadPose(f, "cameraEndPos", fallback.cameraEndPos);
    d.serviceStationNumber =
        f.Integer("serviceStationNumber", 0, int(layout::ServiceStation::Count) - 1, fallback.serviceStationNumber);
    d.levelObjective = f.String("levelObjective", 200, fallback.levelObjective);
    d.levelTime = f.Integer("levelTime", 10, 900, fallback.levelTime);
    d.levelReward = f.Integer("levelReward", 0, 100000, fallback.levelReward);
    d.shortDescription = f.String("shortDescription", 80, fallback.shortDescription);
    d.objs1 = f.String("objs1", 80, fallback.objs1);
    d.objs2 = f.String("objs2", 80, fallback.objs2);

    // The stations a Wash or Tyre level hands over to must be of that kind.
    const int station = d.serviceStationNumber;
    // The range check above accepts any station of the complex, so a Wash level with station 2
    // gets this far and is stopped here. Only Wash and Tyre levels are tied to a kind of station.
    if (d.levelType == LevelType::Wash && station != int(layout::ServiceStation::WashBay0) &&
        station != int(layout::ServiceStation::WashBay1)) {
        f.Fail("serviceStationNumber", "is " + std::to_string(station) + ", expected a wash bay (0 or 1)");
    }
    if (d.levelType == LevelType::Tyre && station != int(layout::ServiceStation::TyreShop0) &&
        station != int(layout::ServiceStation::TyreShop1)) {
        f.Fail("serviceStationNumber", "is " + std::to_string(station) + ", expected a tyre shop (2 or 3)");
    }

    // The spot stores a single yaw instead of euler angles; pitch and roll stay zero, so the
    // marking lies flat.
    JsonFields spot = f.Object("parkingSpot");
    d.parkingSpot.position = spot.Vec3("position", kPosMin, kPosMax, fallback.parkingSpot.position);
    d.parkingSpot.euler = Vector3(0.0f, spot.Number("yaw", -360, 360, fallback.parkingSpot.euler.y), 0.0f);
    d.parkingSpotSize = spot.Vec2("size", {2.0f, 3.0f}, {10.0f, 14.0f}, fallback.parkingSpotSize);

    // Coins, gifts, dirt and route may be absent and then stay empty. The zero vector passed as
    // fallback for an element never reaches a returned level, because the error that triggers it
    // discards the level.
    const auto coins = f.Array("coins", false, 60);
    for (std::size_t i = 0; i < coins.size(); ++i) d.coins.push_back(f.ElementVec3("coins", i, *coins[i], kPosMin, kPosMax, {}));
    const auto gifts = f.Array("gifts", false, 20);
    for (std::size_t i = 0; i < gifts.size(); ++i) d.gifts.push_back(f.ElementVec3("gifts", i, *gifts[i], kPosMin, kPosMax, {}));
    const auto dirt = f.Array("dirt", false, 20);
    for (std::size_t i = 0; i < dirt.size(); ++i) {
        JsonFields patch = f.Element("dirt", i, *dirt[i]);
        DirtPatch p;
        p.position = patch.Vec3("position", kPosMin, kPosMax, {});
        // The fallback is the size DirtPatch starts with, 6 by 6.
        p.size = patch.Vec2("size", {1.0f, 1.0f}, {30.0f, 30.0f}, p.size);
        d.dirt.push_back(p);
    }
    // The Has test leaves the optional unset when the entry names no gate, which is allowed. A
    // name outside the table is still an error.
    if (f.Has("ticketGate")) d.ticketGate = layout::TicketGate(f.Choice("ticketGate", GateNames(), 0));
    // Optional for most types, but Fuel and Repair levels without a worker fail and become the
    // fallback.
    if (f.Has("worker")) {
        JsonFields worker = f.Object("worker");
        Pose w;
        w.position = worker.Vec3("position", kPosMin, kPosMax, {});
        w.euler = Vector3(0.0f, worker.Number("yaw", -360, 360, 0), 0.0f);
        d.worker = w;
    } else if (d.levelType == LevelType::Fuel || d.levelType == LevelType::Repair) {
        f.Fail("worker", std::string("is missing, a ") + std::string(LevelTypeName(d.levelType)) + " level needs one");
    }
    // Absent traffic means none and is no problem, hence the test before reading.
    d.traffic = f.Has("traffic") ? f.Integer("traffic", 0, 30, 0) : 0;
    const auto route = f.Array("route", false, 64);
    for (std::size_t i = 0; i < route.size(); ++i) d.route.push_back(f.ElementVec3("route", i, *route[i], kPosMin, kPosMax, {}));

    // The count includes errors from the nested readers. `fallback` is returned untouched, so
    // nothing read from a faulty entry survives: one bad coin is enough to lose its route, reward
    // and texts.
    if (!f.ok()) {
        problems += f.errors();
        return fallback;
    }
    return d;
}

LevelList BuiltIn(int problems) {
    LevelList list;
    list.levels.push_back(LevelData::Fallback(0));
    list.problems = problems;
    return list;
}

} // namespace

// A value outside the table, for instance from a cast integer, gives "Unknown" instead of reading
// past the end. The returned view points at a string literal, so callers may keep it.
std::string_view LevelTypeName(LevelType type) {
    const int i = int(type);
    return i >= 0 && std::size_t(i) < TypeNames().size() ? TypeNames()[std::size_t(i)] : "Unknown";
}

std::string_view TicketGateName(ComplexLayout::TicketGate gate) {
    const int i = int(gate);
    return i >= 0 && std::size_t(i) < GateNames().size() ? GateNames()[std::size_t(i)] : "Unknown";
}

// A route of (0, 0, 0), (0, 0, 30), (40, 0, 30) gives 30 + 40 = 70. A single point has no leg to
// measure, so it counts as no route.
float LevelData::DriveDistance() const {
    if (route.size() < 2) return Vector3::Distance(vehicleStartPos.position, parkingEndPos.position);
    float total = 0.0f;
    for (std::size_t i = 1; i < route.size(); ++i) total += Vector3::Distance(route[i - 1], route[i]);
    return total;
}

// Built from constants and layout spots only, so it does not depend on the file. The index is
// kept, which leaves a replaced level in its place in the list, and it also decides the traffic:
// none at index 4, four vehicles at index 5.
LevelData LevelData::Fallback(int index) {
    LevelData d;
    d.index = index;
    const layout::Spot& start = layout::kStartPoints[std::size_t(layout::StartPoint::AvenueCentre)];
    const layout::Spot& bay = layout::kNorthLotBays[4];
    d.vehicleStartPos = GroundPose(start, 0.2f);
    d.parkingEndPos = GroundPose(bay, 0.2f);
    d.levelType = LevelType::Park;
    d.cameraEndPos = CameraFor(bay);
    d.serviceStationNumber = 0;
    d.levelObjective = "Drive to the north car park and stop inside the marked bay.";
    d.levelTime = 120;
    d.levelReward = 100;
    d.shortDescription = "Park in the marked bay";
    d.objs1 = "Park in the marked bay";
    d.objs2 = "Stop inside the blue marking";
    d.parkingSpot = GroundPose(bay);
    d.parkingSpotSize = {3.6f, 6.5f};
    d.traffic = index >= kFirstTrafficLevel ? 4 : 0;
    // From the start across to x = 0, along that line to z = 24, over to the bay's x at z = 30,
    // then into the bay. The coins below share x = 0 with the middle leg, so they must move if it
    // does.
    d.route = {start.position, {0.0f, 0.0f, start.position.z}, {0.0f, 0.0f, 24.0f}, {bay.position.x, 0.0f, 30.0f},
               bay.position};
    d.coins = {{0.0f, 0.0f, 10.0f}, {0.0f, 0.0f, 20.0f}};
    return d;
}

LevelList ParseLevels(std::string_view text, std::string_view fileName) {
    const std::string file(fileName);
    nlohmann::json root;
    try {
        root = ParseDataJson(text);
    } catch (const nlohmann::json::exception& e) {
        Log::Error(file, ": malformed JSON (", e.what(), "); using the built-in level 0");
        return BuiltIn(1);
    }
    // The order matters: operator[] with a missing key would insert a null into this non-const
    // object, and would throw on an array, so the type and the key are tested first.
    if (!root.is_object() || !root.contains("levels") || !root["levels"].is_array()) {
        Log::Error(file, ": field \"levels\" is missing or not an array; using the built-in level 0");
        return BuiltIn(1);
    }
    const nlohmann::json& entries = root["levels"];
    if (entries.empty()) {
        Log::Error(file, ": field \"levels\" is empty; using the built-in level 0");
        return BuiltIn(1);
    }
    LevelList list;
    // A wrong number of levels is counted as one problem but is not fatal: 33 entries give 33
    // levels, 40 give the first 35. Callers must therefore go by the list's size, not by kCount.
    if (entries.size() != std::size_t(LevelData::kCount)) {
        Log::Error(file, ": ", entries.size(), " levels, expected ", LevelData::kCount,
                   entries.size() > std::size_t(LevelData::kCount) ? "; the extra ones are ignored" : "");
        ++list.problems;
    }
    const std::size_t count = std::min(entries.size(), std::size_t(LevelData::kCount));
    for (std::size_t i = 0; i < count; ++i) list.levels.push_back(ReadLevel(entries[i], int(i), fileName, list.problems));
    return list;
}

LevelList LoadLevels(const std::filesystem::path& file) {
    // The name serves only the log lines; a path without a file name falls back to the usual one.
    const std::string name = file.filename().empty() ? std::string("levels.json") : file.filename().string();
    const std::optional<std::string> text = DataFiles::Read(file);
    if (!text) {
        Log::Error(name, ": using the built-in level 0");
        return BuiltIn(1);
    }
    return ParseLevels(*text, name);
}

// The first call loads the file and later calls return the same vector, so edits to the file show
// only after a restart. The problem count is dropped here; the problems themselves are in the log.
const std::vector<LevelData>& ShippedLevels() {
    static const std::vector<LevelData> levels = [] {
        const std::filesystem::path file = DataFiles::Find("levels.json");
        if (file.empty()) {
            Log::Error("levels.json: not found in ", DataFiles::Where(),
                       "; using the built-in level 0");
            return BuiltIn(1).levels;
        }
        return LoadLevels(file).levels;
    }();
    return levels;
}

} // namespace rs
