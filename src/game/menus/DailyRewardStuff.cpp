/*
 * Places up to three objects at fixed points of the camera's view, then turns them a little every
 * frame. Start does the placing, and Place can be called again when the view changes. The separate
 * `dailyRewardObj` is switched on and off together with this behaviour.
 */
#include "game/menus/DailyRewardStuff.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace rs {

namespace {

// Where on the view the three objects sit, as fractions of its width and height.
constexpr Vector2 kViewportPoints[] = {{0.54f, 0.66f}, {0.33f, 0.28f}, {0.82f, 0.47f}};

} // namespace

void DailyRewardStuff::Start() { Place(); }

void DailyRewardStuff::Place() {
    const Camera* c = cam.get();
    if (!c) {
        Log::Warning("DailyRewardStuff: cam is not set; the objects stay where they are");
        return;
    }
    // Objects and points pair up by index; objects past the third are not placed, but Update still
    // turns them.
    for (std::size_t i = 0; i < objects.size() && i < std::size(kViewportPoints); ++i) {
        Transform* t = objects[i].get();
        if (!t) continue;
        // The object's present distance from the camera is passed back in, so the point is found
        // at that depth.
        const float depth = c->WorldToViewportPoint(t->position()).z;
        const Vector3 p = c->ViewportToWorldPoint({kViewportPoints[i].x, kViewportPoints[i].y, depth});
        // Setting a world position can shift the local z under a turned parent, so it is saved
        // here and put back afterwards.
        const float localZ = t->localPosition().z;
        t->SetPosition({p.x, p.y, t->position().z});
        Vector3 local = t->localPosition();
        local.z = localZ;
        t->SetLocalPosition(local);
    }
}

void DailyRewardStuff::Update() {
    // Degrees for this frame, not per second: a frame of 0.02 s turns 0.5 degrees.
    speed = Time::deltaTime() * degreesPerSecond;
    for (const Ref<Transform>& ref : objects) {
        if (Transform* t = ref.get()) t->Rotate({0.0f, speed, 0.0f});
    }
}

void DailyRewardStuff::OnEnable() {
    if (GameObject* o = dailyRewardObj.get()) o->SetActive(true);
}

void DailyRewardStuff::OnDisable() {
    if (GameObject* o = dailyRewardObj.get()) o->SetActive(false);
}

void DailyRewardStuff::Reflect(FieldVisitor& visitor) {
    Behaviour::Reflect(visitor);
    visitor.Field("objects", objects);
    visitor.Field("dailyRewardObj", dailyRewardObj);
    visitor.Field("cam", cam);
    visitor.ReadOnly("speed", speed);
}

} // namespace rs
