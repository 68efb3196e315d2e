#pragma once

#include <string>
#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace rs {

// The player profile: owns the coin balance and wraps the profile keys of the settings store.
// One lives for the whole run; a copy brought in by a later scene load removes itself.
class DatabaseManager final : public Behaviour {
public:
    static inline Ref<DatabaseManager> instance;

    int coins = 0;
    std::string moreGamesURL;
    std::string privacyPolicyURL;

    int GetCoins() const { return coins; }
    // Both saturate at the int range (with a warning) rather than wrap; neither stops at 0,
    // because every spender checks the balance first.
    void AddCoins(int i);
    void SubtractCoins(int i);

    int GetVehicle(int i) const;
    void SetVehicle(int i);
    int GetCurrentVehicle() const;
    void SetCurrentVehicle(int i);
    int GetLevelsUnlocked() const;
    void SetLevelsUnlocked(int i);
    int GetCurrentLevel() const;
    void SetCurrentLevel(int i);
    int GetCurrentMode() const;
    void SetCurrentMode(int i);

    int GetGenericInt(std::string_view key) const;
    void SetGenericInt(std::string_view key, int value);
    float GetGenericFloat(std::string_view key) const;
    void SetGenericFloat(std::string_view key, float value);
    std::string GetGenericString(std::string_view key) const;
    void SetGenericString(std::string_view key, std::string_view value);

    // "Vehicle" followed by the index in plain decimal: Vehicle0, Vehicle12.
    static std::string VehicleKey(int i);

    void Awake() override;
    void Reflect(FieldVisitor& visitor) override;

private:
    void ChangeCoins(long long delta, const char* operation);
    void StoreCoins(int value);
};

} // namespace rs
