#include "autopilot/Autopilot.h"

#include "autopilot/AdCloser.h"
#include <algorithm>
#include <cmath>
#include <sstream>

#include "autopilot/RoutePlanner.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/kits/VehicleController.h"
#include "platform/physics/Collider.h"
#include "platform/store/Prefs.h"
#include "platform/ui/ClickAsPlayer.h"

namespace rs {

namespace {

constexpr float kHalfWidth = 1.3f;       // the car's half width plus a hand's breadth
constexpr float kApproach = 10.0f;       // straight run-in behind the end pose
constexpr float kCruiseKmh = 42.0f;
constexpr float kBrakeMs2 = 3.0f;        // planned deceleration, well inside what the brakes do
constexpr float kArriveMetres = 0.7f;
// Inside the spot's centre volume with a margin: half of 1.6 m across, of 1.8 m along.
constexpr float kSettleSide = 0.6f;
constexpr float kSettleAlong = 0.5f;
constexpr float kDeg = 57.2957795f;

bool Shown(const Ref<GameObject>& object) { return object && object->activeInHierarchy(); }

float Flat(const Vector3& a, const Vector3& b) { return std::hypot(b.x - a.x, b.z - a.z); }

// Signed degrees from heading `yaw` to the direction (dx, dz); positive is to the right.
float TurnTo(float yaw, float dx, float dz) {
    const float want = std::atan2(dx, dz) * kDeg;
    return std::fmod(want - yaw + 540.0f, 360.0f) - 180.0f;
}

float YawOf(const Transform& t) {
    const Vector3 f = t.forward();
    return std::atan2(f.x, f.z) * kDeg;
}

VehicleController* PlayerCar(GameManager& gm) {
    if (gm.vehicleObj) {
        if (auto* c = gm.vehicleObj->GetComponent<VehicleController>()) return c;
    }
    return FindObjectOfType<VehicleController>();
}

} // namespace

void Autopilot::Key(KeyCode key, bool down) {
    auto it = held_.find(key);
    if (it != held_.end() && it->second == down) return;
    if (it == held_.end() && !down) return;
    Input::QueueKey(key, down);
    held_[key] = down;
}

void Autopilot::ReleaseAll() {
    for (auto& [key, down] : held_) {
        if (down) Input::QueueKey(key, false);
        down = false;
    }
}

bool Autopilot::Click(const char* path) {
    if (clickClock_ > 0.0f) return false;
    clickClock_ = 0.25f;
    GameObject* target = GameObject::Find(path);
    if (!target) return false;
    const std::string refused = ClickAsPlayer(*target);
    if (!refused.empty()) {
        note_ = std::string(path) + ": " + refused;
        return false;
    }
    return true;
}

void Autopilot::Tick(float dt) {
    clickClock_ = std::max(0.0f, clickClock_ - dt);
    graceFor_ = std::max(0.0f, graceFor_ - dt);
    // An advert in front of the game: closed like a player would, before anything else.
    if (AdCloser::Blocking()) {
        ReleaseAll();
        return;
    }
    GameManager* gm = GameManager::instance;
    if (!gm || gm->isGameOver) {
        ReleaseAll();
        return;
    }
    // The menus first: a card in front of the road takes the player's hands.
    if (Shown(gm->objectivePanel)) {
        ReleaseAll();
        Click("Canvas/ObjectivePanel/Card/StartButton");
        return;
    }
    if (Shown(gm->payButton)) {
        ReleaseAll();
        // The machine takes more than its price only; short of it the level cannot go on.
        if (Prefs::GetInt("Coins") > 100 && gm->payButton) {
            if (clickClock_ <= 0.0f) {
                clickClock_ = 0.25f;
                const std::string refused = ClickAsPlayer(*gm->payButton);
                if (refused.empty()) graceFor_ = 3.0f;
                else note_ = "pay: " + refused;
            }
        } else {
            note_ = "not enough coins for the ticket";
        }
        return;
    }
    if (Shown(gm->cleaningOptionPanel)) {
        ReleaseAll();
        const int coins = Prefs::GetInt("Coins");
        // The plain wash is the cheaper and the quicker; the shine only when it is all we can do.
        if (coins >= 20) Click("Canvas/CleaningOptionPanel/Card/SimpleWash");
        else note_ = "not enough coins for a wash";
        return;
    }
    if (Shown(gm->paintPanel)) {
        ReleaseAll();
        Paint(dt);
        return;
    }
    if (!Shown(gm->gameplayPanel)) {
        // A station has the car (or a panel this pilot has no business with).
        ReleaseAll();
        return;
    }
    VehicleController* car = PlayerCar(*gm);
    if (!car || !gm->vehicleTransform || !gm->levelInfo || !gm->levelInfo->parkingEndPos) {
        ReleaseAll();
        return;
    }
    Follow(*gm, *car, dt);
}

Vector3 Autopilot::InLaneNear(const OccupancyGrid& grid, const Vector3& from, const Vector3& pickup) {
    // A pickup on the crown of the road is taken just as well from our own lane: its volume
    // reaches the car's side from a metre and a half off, and oncoming cars keep to theirs.
    const float dx = pickup.x - from.x, dz = pickup.z - from.z;
    const float len = std::hypot(dx, dz);
    if (len < 1e-3f) return pickup;
    int cx = 0, cz = 0;
    grid.CellOf(pickup, cx, cz);
    Vector3 best = pickup;
    float bestDistance = 1e9f;
    for (int oz = -2; oz <= 2; ++oz)
        for (int ox = -2; ox <= 2; ++ox) {
            if (!grid.Free(cx + ox, cz + oz)) continue;
            const Vector3 c = grid.CentreOf(cx + ox, cz + oz);
            const float d = Flat(c, pickup);
            float fx = 0, fz = 0;
            grid.FlowAt(cx + ox, cz + oz, fx, fz);
            // A lane cell, not against the way we come from (the planner keeps us with the flow).
            if ((fx == 0.0f && fz == 0.0f) || d > 1.6f || (fx * dx + fz * dz) / len < -0.1f || d >= bestDistance) continue;
            best = c;
            bestDistance = d;
        }
    return best;
}

void Autopilot::Plan(GameManager& gm) {
    if (!gridBuilt_) {
        grid_.Build(kHalfWidth);
        gridBuilt_ = true;
        Log::Info("Autopilot: ", grid_.freeCount(), " drivable cells of ", grid_.size() * grid_.size());
    }
    const Transform& end = *gm.levelInfo->parkingEndPos;
    endPos_ = end.position();
    const Vector3 f = end.forward();
    const float fl = std::hypot(f.x, f.z);
    endFwd_ = fl > 1e-4f ? Vector3{f.x / fl, 0.0f, f.z / fl} : Vector3{0.0f, 0.0f, 1.0f};
    const Vector3 approach{endPos_.x - endFwd_.x * kApproach, 0.0f, endPos_.z - endFwd_.z * kApproach};
    const Vector3 from = gm.vehicleTransform->position();

    // Already in the run-in (a replan after a stop short or a bump): straight on in when facing
    // the right way, else out backwards first; searching from inside it finds only odd ways.
    const float inAlong = (from.x - endPos_.x) * endFwd_.x + (from.z - endPos_.z) * endFwd_.z;
    const float inSide = (from.x - endPos_.x) * endFwd_.z - (from.z - endPos_.z) * endFwd_.x;
    if (std::abs(inSide) < 2.5f && inAlong > -kApproach - 1.0f && inAlong < 2.5f) {
        const Vector3 facing = gm.vehicleTransform->forward();
        const float off = std::abs(TurnTo(std::atan2(endFwd_.x, endFwd_.z) * kDeg, facing.x, facing.z));
        segment_ = 0;
        settleFor_ = 0.0f;
        reversingIn_ = false;
        if (off > 30.0f || inAlong > -1.0f) {
            drive_ = Drive::BackingOut;
            reverseFor_ = 6.0f;
        } else {
            path_ = {{from.x, 0.0f, from.z}, {endPos_.x, 0.0f, endPos_.z}};
            drive_ = Drive::Following;
        }
        return;
    }

    OccupancyGrid grid = grid_;
    for (const Vector3& c : stuckCars_) grid.BlockDisc(c, 3.5f);
    // The run-in is driven straight from the approach point; the search may not reach that
    // point through the run-in itself, or the car would arrive facing the wrong way with no room
    // to turn.
    for (float t = 3.0f; t <= kApproach + 5.0f; t += 1.0f) {
        grid.BlockDisc({approach.x + endFwd_.x * t, 0.0f, approach.z + endFwd_.z * t}, 2.2f);
    }
    // A spot at the edge of the paving is entered from the grass beyond it: come up to the
    // run-in from straight behind, walled in on both sides, so the car has lined up before it.
    int ax = 0, az = 0;
    grid_.CellOf(approach, ax, az);
    const bool fromOutside = !grid_.Paved(ax, az);
    Vector3 target = approach;
    if (fromOutside) {
        constexpr float lineUp = 8.0f;
        target = {approach.x - endFwd_.x * lineUp, 0.0f, approach.z - endFwd_.z * lineUp};
        const Vector3 side{endFwd_.z, 0.0f, -endFwd_.x};
        for (float t = -lineUp + 2.0f; t <= kApproach; t += 1.0f) {
            for (float s : {-4.5f, 4.5f}) {
                grid.BlockDisc({approach.x + endFwd_.x * t + side.x * s, 0.0f, approach.z + endFwd_.z * t + side.z * s}, 2.0f);
            }
        }
    }
    RoutePlanner planner(grid);
    std::vector<Vector3> direct = planner.Plan(from, target);
    if (direct.empty()) {
        note_ = "no route to the spot";
        Log::Warning("Autopilot: no route from (", from.x, ", ", from.z, ") to (", approach.x, ", ", approach.z, ")");
        path_ = {from, approach, endPos_};
    } else {
        // Money first when the level asks for it: a ticket takes more than 100, a wash 20.
        // Only the coins and gifts it takes, nearest first from wherever the car has got to;
        // then the ticket machine. Anything else stays where it is, off the car's lane.
        GameObject* ticket = nullptr;
        for (GameObject* o : GameObject::FindGameObjectsWithTag("TicketTrigger")) {
            auto* collider = o->GetComponent<Collider>();
            if (o->activeInHierarchy() && collider && collider->isActiveAndEnabled()) ticket = o;
        }
        const bool wash = gm.levelInfo->levelType == LevelType::Wash;
        const int need = ticket ? 101 + (wash ? 20 : 0) : wash ? 20 : 0;
        int have = Prefs::GetInt("Coins");
        struct Pickup {
            Vector3 at;
            int value;
        };
        std::vector<Pickup> wanted;
        for (const auto& [tag, value] : {std::pair<const char*, int>{"Coin", 100}, {"Gift", 1000}}) {
            for (GameObject* o : GameObject::FindGameObjectsWithTag(tag)) {
                if (!o->activeInHierarchy()) continue;
                auto* collider = o->GetComponent<Collider>();
                if (!collider || !collider->isActiveAndEnabled()) continue;
                const Vector3 at = collider->bounds().center;
                // Those by the spot lie inside the station; the car reaches them as it parks.
                if (Flat(at, endPos_) < kApproach + 4.0f) continue;
                wanted.push_back({{at.x, 0.0f, at.z}, value});
            }
        }
        std::vector<Vector3> vias;
        Vector3 cursor = from;
        // Two coins to spare: one can slip past the bumper at speed.
        while (have < need + (need > 0 ? 200 : 0) && !wanted.empty()) {
            auto nearest = std::min_element(wanted.begin(), wanted.end(), [&](const Pickup& a, const Pickup& b) {
                return Flat(a.at, cursor) < Flat(b.at, cursor);
            });
            vias.push_back(InLaneNear(grid, cursor, nearest->at));
            have += nearest->value;
            cursor = nearest->at;
            wanted.erase(nearest);
        }
        if (ticket) {
            const Vector3 at = ticket->GetComponent<Collider>()->bounds().center;
            vias.push_back({at.x, 0.0f, at.z});
        }
        path_.clear();
        Vector3 at = from;
        for (const Vector3& v : vias) {
            std::vector<Vector3> leg = planner.Plan(at, v);
            if (leg.empty()) continue;
            if (!path_.empty()) leg.erase(leg.begin());
            path_.insert(path_.end(), leg.begin(), leg.end());
            at = v;
        }
        std::vector<Vector3> last = planner.Plan(at, target);
        if (last.empty()) last = direct, path_.clear();
        if (!path_.empty()) last.erase(last.begin());
        path_.insert(path_.end(), last.begin(), last.end());
        if (fromOutside) path_.push_back(approach);
        path_.push_back({endPos_.x, 0.0f, endPos_.z});
    }
    segment_ = 0;
    drive_ = Drive::Following;
    settleFor_ = 0.0f;
    reversingIn_ = false;
    std::ostringstream route;
    for (const Vector3& p : path_) route << " (" << p.x << ", " << p.z << ")";
    Log::Info("Autopilot: route", route.str());
    stillFor_ = 0.0f;
}

float Autopilot::RemainingFrom(const Vector3& pos, std::size_t& segment, float& along, Vector3& closest) const {
    // The nearest point on the next few legs; never goes back to a leg already driven.
    float best = 1e9f;
    std::size_t bestSeg = segment;
    float bestT = 0.0f;
    for (std::size_t i = segment; i + 1 < path_.size() && i < segment + 4; ++i) {
        const Vector3 a = path_[i], b = path_[i + 1];
        const float len = Flat(a, b);
        float t = 0.0f;
        if (len > 1e-4f) t = std::clamp(((pos.x - a.x) * (b.x - a.x) + (pos.z - a.z) * (b.z - a.z)) / (len * len), 0.0f, 1.0f);
        const Vector3 c{a.x + (b.x - a.x) * t, 0.0f, a.z + (b.z - a.z) * t};
        const float d = Flat(c, pos);
        if (d < best - 0.01f) best = d, bestSeg = i, bestT = t, closest = c;
    }
    segment = bestSeg;
    along = bestT * Flat(path_[bestSeg], path_[std::min(bestSeg + 1, path_.size() - 1)]);
    float remaining = Flat(path_[bestSeg], path_[std::min(bestSeg + 1, path_.size() - 1)]) - along;
    for (std::size_t i = bestSeg + 1; i + 1 < path_.size(); ++i) remaining += Flat(path_[i], path_[i + 1]);
    return remaining;
}

Vector3 Autopilot::PointAhead(std::size_t segment, float along, float distance) const {
    float left = along + distance;
    for (std::size_t i = segment; i + 1 < path_.size(); ++i) {
        const float len = Flat(path_[i], path_[i + 1]);
        if (left <= len || i + 2 == path_.size()) {
            const float t = len > 1e-4f ? std::min(left / len, 1.0f) : 1.0f;
            const Vector3 a = path_[i], b = path_[i + 1];
            // Past the end the point runs on along the end pose, so the nose lines up with it.
            if (left > len && i + 2 == path_.size()) {
                const float over = left - len;
                return {b.x + endFwd_.x * over, 0.0f, b.z + endFwd_.z * over};
            }
            return {a.x + (b.x - a.x) * t, 0.0f, a.z + (b.z - a.z) * t};
        }
        left -= len;
    }
    return path_.back();
}

float Autopilot::TrafficLimit(const Vector3& pos, const Vector3& fwd, float speedKmh, bool& blocked) const {
    // A car in the lane ahead: stop short of it, closer the slower we go.
    blocked = false;
    float limit = 1e9f;
    const float reach = 7.0f + speedKmh * 0.45f;
    for (GameObject* o : GameObject::FindGameObjectsWithTag("Vehicle")) {
        if (!o->activeInHierarchy()) continue;
        const Vector3 p = o->transform()->position();
        const float dx = p.x - pos.x, dz = p.z - pos.z;
        const float ahead = dx * fwd.x + dz * fwd.z;
        const float side = std::abs(dx * fwd.z - dz * fwd.x);
        if (ahead < 1.0f || ahead > reach || side > 3.2f) continue;
        const float gap = ahead - 6.0f;
        limit = std::min(limit, gap <= 0.0f ? 0.0f : std::sqrt(2.0f * kBrakeMs2 * gap) * 3.6f);
        if (gap < 1.5f) blocked = true;
    }
    // A car whose path comes across ours within a body's width in the next few seconds,
    // oncoming or from the side: wait for it (it slows for a car standing in its way).
    const float ms = speedKmh / 3.6f;
    for (const auto& [object, v] : trafficVelocity_) {
        auto seen = trafficSeen_.find(object);
        if (seen == trafficSeen_.end()) continue;
        const float rx = seen->second.x - pos.x, rz = seen->second.z - pos.z;
        if (rx * rx + rz * rz > 30.0f * 30.0f) continue;
        const float wx = v.x - fwd.x * ms, wz = v.z - fwd.z * ms;
        const float w2 = wx * wx + wz * wz;
        if (w2 < 0.25f) continue;
        const float t = std::clamp(-(rx * wx + rz * wz) / w2, 0.0f, 3.0f);
        if (t <= 0.0f) continue;
        const float cx = rx + wx * t, cz = rz + wz * t;
        if (std::hypot(cx, cz) < 2.6f) {
            limit = 0.0f;
            blocked = true;
        }
    }
    return limit;
}

void Autopilot::WatchTraffic(float dt) {
    // Each car's velocity from where it was a tick ago: what a driver reads off the road.
    std::map<const GameObject*, Vector3> now;
    for (GameObject* o : GameObject::FindGameObjectsWithTag("Vehicle")) {
        if (!o->activeInHierarchy()) continue;
        const Vector3 p = o->transform()->position();
        now[o] = p;
        auto before = trafficSeen_.find(o);
        if (before != trafficSeen_.end() && dt > 0.0f) {
            trafficVelocity_[o] = {(p.x - before->second.x) / dt, 0.0f, (p.z - before->second.z) / dt};
        }
    }
    for (auto it = trafficVelocity_.begin(); it != trafficVelocity_.end();) {
        it = now.count(it->first) ? std::next(it) : trafficVelocity_.erase(it);
    }
    trafficSeen_ = std::move(now);
}

void Autopilot::Follow(GameManager& gm, VehicleController& car, float dt) {
    WatchTraffic(dt);
    if (drive_ == Drive::Planning) Plan(gm);
    const Transform& body = *gm.vehicleTransform;
    const Vector3 pos = body.position();
    const float yaw = YawOf(body);
    const float speed = car.speedKmh();
    if (gm.hitCounter != hitsSeen_) {
        hitsSeen_ = gm.hitCounter;
        std::ostringstream near;
        for (GameObject* o : GameObject::FindGameObjectsWithTag("Vehicle")) {
            const Vector3 p = o->transform()->position();
            if (Flat(p, pos) < 10.0f) near << " (" << p.x << ", " << p.z << ")";
        }
        Log::Info("Autopilot: hit ", hitsSeen_, " at (", pos.x, ", ", pos.z, ") heading ", yaw, " at ", speed,
                  " km/h; cars near:", near.str());
    }

    if (drive_ == Drive::Reversing) {
        reverseFor_ -= dt;
        Key(KeyCode::W, false);
        Key(KeyCode::S, true);
        Key(KeyCode::A, false);
        Key(KeyCode::D, false);
        if (reverseFor_ <= 0.0f) {
            Key(KeyCode::S, false);
            ++replans_;
            drive_ = Drive::Planning;
        }
        return;
    }

    if (drive_ == Drive::BackingOut) {
        reverseFor_ -= dt;
        Key(KeyCode::W, false);
        Key(KeyCode::A, false);
        Key(KeyCode::D, false);
        Key(KeyCode::S, true);
        const float back = (pos.x - endPos_.x) * endFwd_.x + (pos.z - endPos_.z) * endFwd_.z;
        if (back < -7.0f || reverseFor_ <= 0.0f) {
            // Out of the bay and roughly behind it: straight in again from here.
            Key(KeyCode::S, false);
            ++replans_;
            path_ = {{pos.x, 0.0f, pos.z}, {endPos_.x, 0.0f, endPos_.z}};
            segment_ = 0;
            settleFor_ = 0.0f;
            reversingIn_ = false;
            drive_ = Drive::Following;
        }
        return;
    }

    std::size_t seg = segment_;
    float along = 0.0f;
    Vector3 closest;
    const float remaining = RemainingFrom(pos, seg, along, closest);
    segment_ = seg;
    const float toEnd = Flat(pos, endPos_);

    if (drive_ == Drive::Arrived || (remaining < kArriveMetres && toEnd < 2.5f)) {
        Settle(pos, yaw, speed, dt);
        return;
    }
    // Still rolling backwards from a back-up: the brake pedal would only reverse harder, so
    // the throttle stops the car first.
    if (car.forwardSpeed() < -0.5f) {
        Key(KeyCode::S, false);
        Key(KeyCode::A, false);
        Key(KeyCode::D, false);
        Key(KeyCode::W, true);
        return;
    }

    const float look = std::clamp(3.5f + speed * 0.12f, 4.0f, 9.0f);
    const Vector3 target = PointAhead(seg, along, look);
    const float err = TurnTo(yaw, target.x - pos.x, target.z - pos.z);
    // A little dead band; the wheel eases toward full lock, so short taps steer gently.
    const float band = speed > 25.0f ? 2.0f : 3.5f;
    Key(KeyCode::D, err > band);
    Key(KeyCode::A, err < -band);

    // Speed: cruise, slow for the corners coming up and for the stop at the end.
    float want = kCruiseKmh;
    float distance = Flat(pos, path_[std::min(seg + 1, path_.size() - 1)]);
    for (std::size_t i = seg + 1; i + 1 < path_.size() && distance < 60.0f; ++i) {
        const Vector3 a = path_[i - 1], b = path_[i], c = path_[i + 1];
        const float turn = std::abs(TurnTo(std::atan2(b.x - a.x, b.z - a.z) * kDeg, c.x - b.x, c.z - b.z));
        const float cornerKmh = turn > 70.0f ? 14.0f : turn > 40.0f ? 20.0f : turn > 20.0f ? 28.0f : kCruiseKmh;
        want = std::min(want, std::sqrt(std::pow(cornerKmh / 3.6f, 2.0f) + 2.0f * kBrakeMs2 * distance) * 3.6f);
        distance += Flat(b, c);
    }
    want = std::min(want, std::max(4.0f, std::sqrt(2.0f * kBrakeMs2 * std::max(0.0f, remaining - 0.5f)) * 3.6f));
    if (std::abs(err) > 35.0f) want = std::min(want, 12.0f);
    bool blocked = false;
    const Vector3 f = body.forward();
    const float fl = std::max(1e-4f, std::hypot(f.x, f.z));
    want = std::min(want, TrafficLimit(pos, {f.x / fl, 0.0f, f.z / fl}, speed, blocked));

    const bool go = speed < want - 1.5f && want > 0.5f;
    Key(KeyCode::W, go);
    Key(KeyCode::S, speed > want + 4.0f && speed > 2.0f);

    // Stuck: trying to move but standing still. Traffic that would not clear counts too.
    if (blocked && speed < 1.0f) {
        // Cars still going by (a busy junction) clear by themselves; backing away from them only
        // costs the time to come round again. Only a car that stands in the way is left behind.
        bool passing = false;
        for (const auto& [object, v] : trafficVelocity_) {
            auto seen = trafficSeen_.find(object);
            if (seen != trafficSeen_.end() && Flat(seen->second, pos) < 15.0f && std::hypot(v.x, v.z) > 1.0f) passing = true;
        }
        if (!passing) waitedTraffic_ += dt;
        if (waitedTraffic_ > 6.0f) {
            waitedTraffic_ = 0.0f;
            for (GameObject* o : GameObject::FindGameObjectsWithTag("Vehicle")) {
                const Vector3 p = o->transform()->position();
                if (Flat(p, pos) < 12.0f) stuckCars_.push_back(p);
            }
            drive_ = Drive::Reversing;
            reverseFor_ = 1.0f;
        }
        stillFor_ = 0.0f;
        return;
    }
    waitedTraffic_ = 0.0f;
    if (go && speed < 1.0f && graceFor_ <= 0.0f) stillFor_ += dt;
    else stillFor_ = 0.0f;
    if (stillFor_ > 2.0f) {
        note_ = "stuck; backing up";
        Log::Info("Autopilot: stuck at (", pos.x, ", ", pos.z, ") heading ", yaw, "; backing up and planning again");
        stillFor_ = 0.0f;
        drive_ = Drive::Reversing;
        reverseFor_ = 1.0f;
    }
}

void Autopilot::Settle(const Vector3& pos, float yaw, float speed, float dt) {
    // On the spot: the bar fills only with the car's middle over the bay's centre and the car
    // at a stand, so stop there, creeping on or back a little when the stop fell short or long.
    drive_ = Drive::Arrived;
    const float dx = pos.x - endPos_.x, dz = pos.z - endPos_.z;
    const float along = dx * endFwd_.x + dz * endFwd_.z;
    const float side = dx * endFwd_.z - dz * endFwd_.x;
    Key(KeyCode::A, false);
    Key(KeyCode::D, false);
    settleFor_ += dt;
    if (std::abs(side) > kSettleSide || std::abs(along) > 6.0f || settleFor_ > 10.0f) {
        // Too far off to the side to creep in: back out along the run-in and come in again.
        Key(KeyCode::W, false);
        Key(KeyCode::S, speed > 0.5f);
        if (speed < 0.5f) {
            note_ = "missed the bay's centre; coming in again";
            drive_ = Drive::BackingOut;
            reverseFor_ = 6.0f;
            settleFor_ = 0.0f;
        }
        return;
    }
    const float creepKmh = 2.5f;
    if (along < -kSettleAlong) {
        Key(KeyCode::S, speed > creepKmh + 2.0f);
        Key(KeyCode::W, speed < creepKmh);
        const float err = TurnTo(yaw, endPos_.x + endFwd_.x * 3.0f - pos.x, endPos_.z + endFwd_.z * 3.0f - pos.z);
        Key(KeyCode::D, err > 4.0f);
        Key(KeyCode::A, err < -4.0f);
    } else if (along > kSettleAlong) {
        // Past it: brake, then roll back slowly (the brake pedal reverses once the car stands).
        if (speed < 0.5f) reversingIn_ = true;
        Key(KeyCode::W, false);
        Key(KeyCode::S, !reversingIn_ || speed < creepKmh);
    } else {
        // In: stop whichever way the car still rolls.
        Key(KeyCode::W, reversingIn_ && speed > 0.3f);
        Key(KeyCode::S, !reversingIn_ && speed > 0.3f);
        if (speed <= 0.3f) reversingIn_ = false;
    }
}

void Autopilot::Paint(float dt) {
    // Screen centre, where the orbit camera holds the car's copy.
    const float cx = float(Screen::width()) * 0.5f, cy = float(Screen::height()) * 0.5f;
    paintClock_ += dt;
    switch (paintStep_) {
    case 0:   // let the panel settle
        if (paintClock_ > 0.5f) paintStep_ = 1, paintClock_ = 0.0f;
        break;
    case 1:
        Input::QueuePointerButton(0, true, {cx - 40.0f, cy});
        paintStep_ = 2, paintClock_ = 0.0f;
        break;
    case 2:
        Input::QueuePointerMove({cx - 40.0f + paintClock_ * 400.0f, cy});
        if (paintClock_ > 0.2f) {
            Input::QueuePointerButton(0, false, {cx + 40.0f, cy});
            paintStep_ = 3, paintClock_ = 0.0f;
        }
        break;
    case 3:
        if (paintClock_ > 0.1f && Click("Canvas/PaintPanel/ToolBar/Tools/Sticker0")) paintStep_ = 4, paintClock_ = 0.0f;
        if (paintClock_ > 3.0f) paintStep_ = 6;   // no sticker to be had: the paint will do
        break;
    case 4:
        if (paintClock_ > 0.1f) {
            Input::QueuePointerButton(0, true, {cx, cy - 20.0f});
            paintStep_ = 5, paintClock_ = 0.0f;
        }
        break;
    case 5:
        Input::QueuePointerButton(0, false, {cx, cy - 20.0f});
        paintStep_ = 6, paintClock_ = 0.0f;
        break;
    default:
        if (paintClock_ > 0.2f) Click("Canvas/PaintPanel/ToolBar/DoneButton");
        break;
    }
}

} // namespace rs
