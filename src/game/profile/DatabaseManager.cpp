/*
 * Keeps the player's profile in Prefs and survives scene changes as a single instance. The balance
 * is cached in coins: Awake reads it once, and later changes pass through StoreCoins, which writes
 * cache and store together. Vehicles, levels and mode have no cache and are read from Prefs on
 * each call.
 */
#include "game/profile/DatabaseManager.h"

#include <limits>

#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/store/Prefs.h"

namespace rs {

void DatabaseManager::Awake() {
    // The duplicate returns before reading the balance or replacing instance, so callers keep
    // reaching the first object.
    if (instance && instance.get() != this) {
        // The home scene was loaded again; the profile of the first load stays in charge.
        Destroy(gameObject());
        return;
    }
    instance = this;
    coins = Prefs::GetInt("Coins", 0);
    DontDestroyOnLoad(gameObject());
}

void DatabaseManager::AddCoins(int i) { ChangeCoins((long long)i, "AddCoins"); }

// Widened before negating, because the negative of the lowest int does not fit in an int.
void DatabaseManager::SubtractCoins(int i) { ChangeCoins(-(long long)i, "SubtractCoins"); }

// The sum is made in long long, where two int-sized values cannot overflow, and then held to the
// int range: 2147483000 plus 1000 is 2147484000, stored as 2147483647. A balance below zero is not
// refused here, so callers check the price first, as BuyVehicle does.
void DatabaseManager::ChangeCoins(long long delta, const char* operation) {
    constexpr long long lowest = std::numeric_limits<int>::min();
    constexpr long long highest = std::numeric_limits<int>::max();
    const long long wanted = (long long)coins + delta;
    long long result = wanted;
    if (wanted > highest) result = highest;
    if (wanted < lowest) result = lowest;
    if (result != wanted) {
        Log::Warning("DatabaseManager: ", operation, " would take the balance ", coins, " to ", wanted,
                     "; kept at ", result);
    }
    StoreCoins(int(result));
}

void DatabaseManager::StoreCoins(int value) {
    coins = value;
    Prefs::SetInt("Coins", coins);
}

// Gives one key per vehicle, such as "Vehicle3". Changing the format would lose the ownership
// already stored.
std::string DatabaseManager::VehicleKey(int i) { return "Vehicle" + std::to_string(i); }

int DatabaseManager::GetVehicle(int i) const { return Prefs::GetInt(VehicleKey(i), 0); }
// Ownership is stored as 1, and a missing key reads as 0, not owned.
void DatabaseManager::SetVehicle(int i) { Prefs::SetInt(VehicleKey(i), 1); }
int DatabaseManager::GetCurrentVehicle() const { return Prefs::GetInt("CurrentVehicle", 0); }
void DatabaseManager::SetCurrentVehicle(int i) { Prefs::SetInt("CurrentVehicle", i); }
int DatabaseManager::GetLevelsUnlocked() const { return Prefs::GetInt("LevelsUnlocked", 0); }
void DatabaseManager::SetLevelsUnlocked(int i) { Prefs::SetInt("LevelsUnlocked", i); }
int DatabaseManager::GetCurrentLevel() const { return Prefs::GetInt("CurrentLevel", 0); }
void DatabaseManager::SetCurrentLevel(int i) { Prefs::SetInt("CurrentLevel", i); }
int DatabaseManager::GetCurrentMode() const { return Prefs::GetInt("Mode", 0); }
void DatabaseManager::SetCurrentMode(int i) { Prefs::SetInt("Mode", i); }

// The generic accessors share one key space with the named ones above. The "Coins" key should not
// be written through them, since that would leave the cached balance behind.
int DatabaseManager::GetGenericInt(std::string_view key) const { return Prefs::GetInt(key); }
void DatabaseManager::SetGenericInt(std::string_view key, int value) { Prefs::SetInt(key, value); }
float DatabaseManager::GetGenericFloat(std::string_view key) const { return Prefs::GetFloat(key); }
void DatabaseManager::SetGenericFloat(std::string_view key, float value) { Prefs::SetFloat(key, value); }
std::string DatabaseManager::GetGenericString(std::string_view key) const { return Prefs::GetString(key); }
void DatabaseManager::SetGenericString(std::string_view key, std::string_view value) { Prefs::SetString(key, value); }

void DatabaseManager::Reflect(FieldVisitor& visitor) {
    Behaviour::Reflect(visitor);
    // A tool setting the balance goes through the store too, so the cache and "Coins" stay equal.
    visitor.Property("coins", [this] { return coins; }, [this](int v) { StoreCoins(v); });
    visitor.Field("moreGamesURL", moreGamesURL);
    visitor.Field("privacyPolicyURL", privacyPolicyURL);
}

} // namespace rs
