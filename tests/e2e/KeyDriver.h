#pragma once

// A test driver that plays a level with the keys a player presses: it follows the level's
// drawn route (from the level data) by steering with A/D toward the next point, holding W to a
// cruising speed and braking with S on the last point. Nothing moves the car but the keys.

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "e2e/E2ESupport.h"

namespace rs::test {

struct RoutePoint {
    float x, z;
};

inline std::vector<RoutePoint> LevelRoute(int level) {
    std::ifstream in(ROADSIDE_LEVELS_JSON);
    json data = json::parse(in, nullptr, false);
    const json& levels = data.is_object() ? data["levels"] : data;
    std::vector<RoutePoint> route;
    if (!levels.is_array() || level < 0 || std::size_t(level) >= levels.size()) return route;
    for (const json& p : levels[std::size_t(level)].value("route", json::array())) {
        route.push_back({p[0].get<float>(), p[2].get<float>()});
    }
    return route;
}

class KeyDriver {
public:
    KeyDriver(Game& game, std::vector<RoutePoint> route) : game_(game), route_(std::move(route)) {}

    // Drives until the level is over or `seconds` pass; true when the level ended.
    bool DriveToTheEnd(float seconds) {
        const float tick = 0.1f;
        for (float t = 0; t < seconds && next_ < route_.size(); t += tick) {
            if (game_.Get("GameManager.isGameOver") == true) {
                ReleaseAll();
                return true;
            }
            Steer();
            game_.Ok({{"cmd", "step"}, {"frames", 6}});
        }
        ReleaseAll();
        return game_.Get("GameManager.isGameOver") == true;
    }

private:
    void Steer() {
        const json pos = game_.Get("GameManager.vehicleTransform.position");
        const float yaw = game_.Get("GameManager.vehicleTransform.eulerAngles")[1].get<float>();
        const float speed = game_.Get("VehicleController.speedKmh").get<float>();
        const bool last = next_ + 1 == route_.size();
        float dx = route_[next_].x - pos[0].get<float>();
        float dz = route_[next_].z - pos[2].get<float>();
        float dist = std::hypot(dx, dz);
        if (!last && dist < 4.0f) {
            ++next_;
            return;
        }
        if (last) {
            // Aim past the end along the last leg so the wheel never chases a point under the
            // car, and measure what is left along that leg.
            const RoutePoint a = route_[next_ - 1], b = route_[next_];
            const float len = std::max(1e-3f, std::hypot(b.x - a.x, b.z - a.z));
            const float ux = (b.x - a.x) / len, uz = (b.z - a.z) / len;
            dist = std::max(0.0f, dx * ux + dz * uz);
            dx += ux * 3.0f;
            dz += uz * 3.0f;
        }
        const float want = std::atan2(dx, dz) * 57.29578f;
        const float err = std::fmod(want - yaw + 540.0f, 360.0f) - 180.0f;
        Key("A", err < -4.0f);
        Key("D", err > 4.0f);
        // The bar fills with the car's middle over the bay's centre: creep the last metres.
        const float cruise = last ? std::clamp(dist * 2.5f, 2.5f, 25.0f) : 25.0f;
        if (last && dist < 0.45f) {
            Key("W", false);
            Key("S", speed > 0.5f);
        } else {
            Key("W", (speed < cruise && std::abs(err) < 60.0f) || speed < 5.0f);
            Key("S", speed > cruise + 8.0f);
        }
    }
    void Key(const std::string& key, bool down) {
        auto it = held_.find(key);
        if (it != held_.end() && it->second == down) return;
        game_.Ok({{"cmd", "key"}, {"key", key}, {"state", down ? "down" : "up"}});
        held_[key] = down;
    }
    void ReleaseAll() {
        for (auto& [key, down] : held_) {
            if (down) game_.Ok({{"cmd", "key"}, {"key", key}, {"state", "up"}});
            down = false;
        }
    }

    Game& game_;
    std::vector<RoutePoint> route_;
    std::size_t next_ = 1;
    std::map<std::string, bool> held_;
};

} // namespace rs::test
