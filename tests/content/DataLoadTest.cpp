/*
 * Checks the vehicle and level loaders from two sides: the shipped JSON must load with no problem
 * and meet the content rules, and damaged JSON must be reported and replaced by usable defaults.
 * For the damaged side, Shipped reads the good file, BrokenCase builds one faulty text per case,
 * and that text goes to ParseVehicles or ParseLevels. The log capture is shared by the cases of a
 * test, so it is cleared before each parse and searched for the expected line afterwards. A bad
 * vehicle field is replaced alone; a bad level field replaces the whole level.
 */
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "content/ContentTestSupport.h"
#include "content/data/DataFiles.h"
#include "content/data/LevelData.h"
#include "content/data/VehicleData.h"

namespace rs::test {
namespace {

// Returns the raw JSON rather than loader output, so that the tests can edit single fields before
// parsing. The path check is an EXPECT because ASSERT macros only compile in functions returning
// void; with an empty path the parse of the unopened stream then throws and ends the test.
nlohmann::json Shipped(const char* file) {
    const std::filesystem::path path = DataFiles::Find(file);
    EXPECT_FALSE(path.empty()) << file;
    std::ifstream in(path);
    return nlohmann::json::parse(in);
}

bool HasProblems() {
    for (const LogEntry& e : Log::Captured()) {
        if (e.level != LogLevel::Info) return true;
    }
    return false;
}

TEST_F(ContentTest, ShippedFilesLoadCompleteAndClean) {
    const VehicleList vehicles = LoadVehicles(DataFiles::Find("vehicles.json"));
    const LevelList levels = LoadLevels(DataFiles::Find("levels.json"));
    EXPECT_EQ(vehicles.problems, 0);
    EXPECT_EQ(levels.problems, 0);
    EXPECT_FALSE(HasProblems()) << AllLog();
    ASSERT_EQ(vehicles.vehicles.size(), 15u);
    ASSERT_EQ(levels.levels.size(), 35u);

    std::set<VehicleShape> shapes;
    std::set<std::string> names;
    for (const VehicleData& v : vehicles.vehicles) {
        shapes.insert(v.shape);
        names.insert(v.name);
    }
    EXPECT_EQ(shapes.size(), 15u) << "every vehicle has a body of its own";
    EXPECT_EQ(names.size(), 15u);
    EXPECT_EQ(vehicles.vehicles[0].price, 0);

    // Every job a station serves, and none that nothing serves.
    const std::set<LevelType> served = {LevelType::Park, LevelType::Wash,   LevelType::Fuel,
                                        LevelType::Tyre, LevelType::Repair, LevelType::Makeover};
    std::set<LevelType> used;
    for (const LevelData& l : levels.levels) {
        SCOPED_TRACE(l.index);
        // The loader's own list of type names also holds Service, which is not in the served set,
        // so a shipped Service level would load and fail here.
        EXPECT_TRUE(served.count(l.levelType)) << LevelTypeName(l.levelType);
        used.insert(l.levelType);
        EXPECT_FALSE(l.levelObjective.empty());
        EXPECT_FALSE(l.shortDescription.empty());
        if (l.levelType == LevelType::Fuel) {
            EXPECT_TRUE(l.worker.has_value());
        }
    }
    // Equality works in both directions: a served type that no level uses fails just like a used
    // type that is not served.
    EXPECT_EQ(used, served);
}

TEST_F(ContentTest, DifficultyRisesThroughTheLevels) {
    const std::vector<LevelData> levels = LoadLevels(DataFiles::Find("levels.json")).levels;
    ASSERT_EQ(levels.size(), 35u);
    // Seconds per metre of drive, averaged over each third: the clock only gets tighter.
    auto secondsPerMetre = [&](std::size_t from, std::size_t to) {
        double sum = 0;
        // The ratio is taken per level and then averaged, so a short level weighs as much as a
        // long one; dividing total time by total distance would let the long drives dominate.
        for (std::size_t i = from; i < to; ++i) sum += levels[i].levelTime / levels[i].DriveDistance();
        return sum / double(to - from);
    };
    // The ranges are half-open, giving thirds of 12, 12 and 11 levels that cover 0 to 34 without
    // overlap.
    const double first = secondsPerMetre(0, 12), second = secondsPerMetre(12, 24), third = secondsPerMetre(24, 35);
    EXPECT_GE(first, second);
    EXPECT_GE(second, third);
    EXPECT_LT(levels[0].DriveDistance(), levels[34].DriveDistance());

    int gates = 0;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        SCOPED_TRACE(i);
        if (i < std::size_t(LevelData::kFirstTrafficLevel)) {
            EXPECT_EQ(levels[i].traffic, 0);
        } else {
            // Traffic may stay level but not drop. Reading levels[i - 1] relies on
            // kFirstTrafficLevel being above 0; at the first traffic level the comparison is with
            // a level that has 0.
            EXPECT_GT(levels[i].traffic, 0);
            EXPECT_GE(levels[i].traffic, levels[i - 1].traffic);
        }
        if (i > 0) {
            // Both components are compared on their own, so a spot that shrinks in x cannot make
            // up for growing in y. Equal sizes pass.
            EXPECT_LE(levels[i].parkingSpotSize.x, levels[i - 1].parkingSpotSize.x);
            EXPECT_LE(levels[i].parkingSpotSize.y, levels[i - 1].parkingSpotSize.y);
        }
        gates += levels[i].ticketGate.has_value();
    }
    EXPECT_GE(gates, 10);
}

// One edit of a shipped file and what the loader must say about it.
struct BrokenCase {
    const char* name;
    std::function<void(nlohmann::json&)> edit;   // null: the text below is used as is
    const char* text;
    const char* expectedLine;                    // a fragment of one error line
    const char* number = nullptr;                // spliced in as written where the edit put "@number"

    // The file as the loader sees it: the good data with this case's edit, or the raw text.
    std::string Text(const nlohmann::json& good) const {
        // A null text becomes an empty string, since building a std::string from a null pointer is
        // undefined.
        if (!edit) return text ? text : "";
        nlohmann::json j = good;
        edit(j);
        std::string out = j.dump();
        // The oversized number goes in after dump() because a json value cannot hold it as a
        // number. The 9 characters replaced are @number plus its two quotes, so
        // "levelTime":"@number" becomes "levelTime":1e400. The edit must have placed the marker:
        // otherwise find returns npos and replace throws std::out_of_range.
        if (number) out.replace(out.find("\"@number\""), 9, number);
        return out;
    }
};

TEST_F(ContentTest, BrokenVehicleFilesLogTheFieldAndFallBack) {
    const nlohmann::json good = Shipped("vehicles.json");
    // Builds an edit for one top-level field of one vehicle. The inner lambda captures by value
    // because it is stored in the table and runs after this call has returned; nested fields such
    // as driving.mass need a lambda of their own.
    auto vehicle = [](int i, const char* field, nlohmann::json value) {
        return [=](nlohmann::json& j) { j["vehicles"][std::size_t(i)][field] = value; };
    };
    const BrokenCase cases[] = {
        {"malformed", nullptr, "{\"vehicles\": [", "vehicles.json: malformed JSON"},
        {"no list", nullptr, "{\"cars\": []}", "vehicles.json: field \"vehicles\" is missing or not an array"},
        {"missing price", [](nlohmann::json& j) { j["vehicles"][2].erase("price"); }, nullptr,
         "vehicles.json: vehicle 2: field \"price\" is missing; using 10000"},
        {"negative price", vehicle(1, "price", -5), nullptr,
         "vehicles.json: vehicle 1: field \"price\" is -5, expected 0..10000000; using 10000"},
        {"price as text", vehicle(3, "price", "cheap"), nullptr,
         "vehicles.json: vehicle 3: field \"price\" is \"cheap\", expected a whole number"},
        {"speed as text", vehicle(4, "speed", "fast"), nullptr,
         "vehicles.json: vehicle 4: field \"speed\" is \"fast\", expected a number; using 0.4"},
        {"bar above 1", vehicle(5, "handling", 1.5), nullptr,
         "vehicles.json: vehicle 5: field \"handling\" is 1.5, expected 0..1"},
        {"index out of range", vehicle(6, "index", 99), nullptr,
         "vehicles.json: vehicle 6: field \"index\" is 99, expected 0..14"},
        {"unknown shape", vehicle(7, "shape", "Hovercraft"), nullptr,
         "vehicles.json: vehicle 7: field \"shape\" is \"Hovercraft\", expected one of Hatchback"},
        {"heavy as a ship", [](nlohmann::json& j) { j["vehicles"][8]["driving"]["mass"] = 1000000000; }, nullptr,
         "vehicles.json: vehicle 8: field \"driving.mass\" is 1000000000, expected 300..20000"},
        {"bad colour", [](nlohmann::json& j) { j["vehicles"][9]["colors"]["body"] = "red"; }, nullptr,
         "vehicles.json: vehicle 9: field \"colors.body\" is \"red\", expected a colour"},
        // Numbers beyond a double spoil only their own field, not the whole file.
        {"price past any number", vehicle(10, "price", "@number"), nullptr,
         "vehicles.json: vehicle 10: field \"price\" is a number of 400 characters (beyond any number's range), "
         "expected a whole number; using 10000",
         "4444444444444444444444444444444444444444444444444444444444444444444444444444444444444444444444444444"
         "4444444444444444444444444444444444444444444444444444444444444444444444444444444444444444444444444444"
         "4444444444444444444444444444444444444444444444444444444444444444444444444444444444444444444444444444"
         "4444444444444444444444444444444444444444444444444444444444444444444444444444444444444444444444444444"},
        {"speed past any number", vehicle(11, "speed", "@number"), nullptr,
         "vehicles.json: vehicle 11: field \"speed\" is -1e400 (beyond any number's range), expected a number", "-1e400"},
    };
    const VehicleData fallback = VehicleData::Fallback();
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, lines from earlier cases would stay in the capture and blur the count of
        // one below.
        Log::ClearCapture();
        const std::string text = c.Text(good);
        const VehicleList list = ParseVehicles(text);
        EXPECT_GT(list.problems, 0);
        // Exactly one match is asked for, so a message logged twice fails as surely as one that is
        // absent.
        EXPECT_EQ(ErrorsContaining(c.expectedLine), 1u) << AllLog();
        ASSERT_FALSE(list.vehicles.empty());
        // With no readable vehicle list at all, the loader hands back a single built-in vehicle,
        // so the checks for 15 entries below do not apply.
        if (!c.edit) {
            ASSERT_EQ(list.vehicles.size(), 1u);
            EXPECT_EQ(list.vehicles[0].name, fallback.name);
            EXPECT_EQ(list.vehicles[0].price, 0);
            continue;
        }
        // One bad field spoils only itself: the rest of the line-up is as shipped.
        ASSERT_EQ(list.vehicles.size(), 15u);
        for (std::size_t i = 0; i < 15; ++i) {
            // The index follows the position even for the case that writes 99 into vehicle 6: it
            // must come back as 6.
            EXPECT_EQ(list.vehicles[i].index, int(i));
            EXPECT_GE(list.vehicles[i].price, 0);
            EXPECT_GE(list.vehicles[i].handling, 0.0f);
            EXPECT_LE(list.vehicles[i].handling, 1.0f);
        }
    }
    // The fallbacks themselves.
    const VehicleList priced = [&] {
        nlohmann::json j = good;
        j["vehicles"][1]["price"] = -5;
        j["vehicles"][8]["driving"]["mass"] = 1000000000;
        return ParseVehicles(j.dump());
    }();
    // A bad price becomes 10000, not the 0 of the built-in vehicle, so a damaged entry does not
    // turn into a free one.
    EXPECT_EQ(priced.vehicles[1].price, 10000);
    EXPECT_EQ(priced.vehicles[1].name, good["vehicles"][1]["name"].get<std::string>());
    EXPECT_FLOAT_EQ(priced.vehicles[8].spec.mass, fallback.spec.mass);
}

// Follows the pattern of the vehicle test with a harsher rule: one faulty field turns the whole
// level into a default Park level.
TEST_F(ContentTest, BrokenLevelFilesLogTheFieldAndBecomeParkLevels) {
    const nlohmann::json good = Shipped("levels.json");
    auto level = [](int i, const char* field, nlohmann::json value) {
        return [=](nlohmann::json& j) { j["levels"][std::size_t(i)][field] = value; };
    };
    struct LevelCase {
        BrokenCase c;
        int brokenLevel;   // -1: the whole file falls back to level 0
    };
    const LevelCase cases[] = {
        {{"malformed", nullptr, "{\"levels\": [{]}", "levels.json: malformed JSON"}, -1},
        {{"empty list", nullptr, "{\"levels\": []}", "levels.json: field \"levels\" is empty"}, -1},
        {{"misspelt type", level(3, "levelType", "Sevice"), nullptr,
          "levels.json: level 3: field \"levelType\" is \"Sevice\", expected one of Park, Wash, Repair, Service, "
          "Fuel, Tyre, Makeover; level 3 becomes a Park level with defaults"},
         3},
        {{"type as number", level(4, "levelType", 4), nullptr,
          "levels.json: level 4: field \"levelType\" is 4, expected one of"},
         4},
        {{"missing time", [](nlohmann::json& j) { j["levels"][5].erase("levelTime"); }, nullptr,
          "levels.json: level 5: field \"levelTime\" is missing; level 5 becomes a Park level with defaults"},
         5},
        {{"time too short", level(6, "levelTime", 3), nullptr,
          "levels.json: level 6: field \"levelTime\" is 3, expected 10..900"},
         6},
        {{"reward as text", level(7, "levelReward", "lots"), nullptr,
          "levels.json: level 7: field \"levelReward\" is \"lots\", expected a whole number"},
         7},
        {{"index out of range", level(8, "index", 50), nullptr,
          "levels.json: level 8: field \"index\" is 50, expected 0..34"},
         8},
        {{"index swapped", level(9, "index", 10), nullptr,
          "levels.json: level 9: field \"index\" is 10 at position 9"},
         9},
        {{"station out of range", level(10, "serviceStationNumber", 12), nullptr,
          "levels.json: level 10: field \"serviceStationNumber\" is 12, expected 0..6"},
         10},
        {{"spot off the map", [](nlohmann::json& j) { j["levels"][11]["parkingSpot"]["position"] = {500, 0, 0}; },
          nullptr, "levels.json: level 11: field \"parkingSpot.position\" component 0 is 500, expected -120..120"},
         11},
        {{"pose not an object", level(12, "vehicleStartPos", "here"), nullptr,
          "levels.json: level 12: field \"vehicleStartPos\" is \"here\", expected an object"},
         12},
        {{"fuel without a worker", [](nlohmann::json& j) { j["levels"][1].erase("worker"); }, nullptr,
          "levels.json: level 1: field \"worker\" is missing, a Fuel level needs one"},
         1},
        {{"wash at a tyre shop", level(2, "serviceStationNumber", 3), nullptr,
          "levels.json: level 2: field \"serviceStationNumber\" is 3, expected a wash bay"},
         2},
        {{"coin not a point", [](nlohmann::json& j) { j["levels"][13]["coins"][0] = "x"; }, nullptr,
          "levels.json: level 13: field \"coins[0]\" is \"x\", expected [x, y, z]"},
         13},
        {{"time past any number", level(14, "levelTime", "@number"), nullptr,
          "levels.json: level 14: field \"levelTime\" is 1e400 (beyond any number's range), expected a whole number",
          "1e400"},
         14},
    };
    // The undamaged text goes through the same dump and parse, giving a reference for the levels
    // that must stay as they were.
    const LevelList shipped = ParseLevels(good.dump());
    for (const LevelCase& lc : cases) {
        const BrokenCase& c = lc.c;
        SCOPED_TRACE(c.name);
        Log::ClearCapture();
        const std::string text = c.Text(good);
        const LevelList list = ParseLevels(text);
        EXPECT_GT(list.problems, 0);
        EXPECT_EQ(ErrorsContaining(c.expectedLine), 1u) << AllLog();
        if (lc.brokenLevel < 0) {
            ASSERT_EQ(list.levels.size(), 1u);
            EXPECT_EQ(list.levels[0].levelType, LevelType::Park);
            EXPECT_EQ(list.levels[0].index, 0);
            continue;
        }
        ASSERT_EQ(list.levels.size(), 35u);
        const LevelData& broken = list.levels[std::size_t(lc.brokenLevel)];
        // Fallback takes the level's position, so the replacement keeps its place in the list: the
        // entry at position 9 that claimed index 10 comes back with index 9.
        const LevelData expected = LevelData::Fallback(lc.brokenLevel);
        EXPECT_EQ(broken.index, lc.brokenLevel);
        EXPECT_EQ(broken.levelType, LevelType::Park);
        EXPECT_EQ(broken.levelTime, expected.levelTime);
        EXPECT_EQ(broken.levelObjective, expected.levelObjective);
        // No worker may survive from a partly read entry, as the replacement is a Park level as a
        // whole.
        EXPECT_FALSE(broken.worker.has_value());
        // Its neighbours are untouched.
        const std::size_t other = lc.brokenLevel == 0 ? 1 : 0;
        // The table breaks levels 1 to 14, so level 0 is the one compared; level 1 stands in only
        // if a case ever breaks level 0.
        EXPECT_EQ(list.levels[other].levelType, shipped.levels[other].levelType);
        EXPECT_EQ(list.levels[other].levelTime, shipped.levels[other].levelTime);
    }
}

// A missing file must behave like an unreadable one: one error naming the path, then a list
// holding a single built-in entry instead of an empty list.
TEST_F(ContentTest, MissingFilesGiveTheBuiltInVehicleAndLevel) {
    const VehicleList vehicles = LoadVehicles("/nonexistent/vehicles.json");
    const LevelList levels = LoadLevels("/nonexistent/levels.json");
    EXPECT_EQ(ErrorsContaining("vehicles.json: not found at /nonexistent/vehicles.json"), 1u) << AllLog();
    EXPECT_EQ(ErrorsContaining("levels.json: not found at /nonexistent/levels.json"), 1u) << AllLog();
    ASSERT_EQ(vehicles.vehicles.size(), 1u);
    ASSERT_EQ(levels.levels.size(), 1u);
    EXPECT_EQ(vehicles.vehicles[0].price, 0);
    EXPECT_EQ(levels.levels[0].levelType, LevelType::Park);
    EXPECT_GT(levels.levels[0].levelTime, 0);
}

} // namespace
} // namespace rs::test
