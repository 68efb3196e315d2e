#include "game/audio/SceneSwitch_QV.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"

namespace rs {

void SceneSwitch_QV::Awake() {
    if (time < 0) {
        Log::Error("SceneSwitch_QV: time ", time, " is negative; moving on at once");
        time = 0;
    }
    Invoke<&SceneSwitch_QV::LoadNextScene>(float(time));
}

void SceneSwitch_QV::LoadNextScene() {
    // A scene asked for meanwhile (a test, a developer's --scene load) goes first.
    if (SceneManager* scenes = SceneManager::Current(); scenes && scenes->loadPending()) return;
    SceneManager::LoadScene(1);
}

void SceneSwitch_QV::Reflect(FieldVisitor& visitor) {
    Behaviour::Reflect(visitor);
    visitor.Field("time", time);
}

} // namespace rs
