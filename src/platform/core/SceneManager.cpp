/*
 * Keeps a table of scene builders and swaps the active scene for another. The static load calls
 * look up a name or build index and leave its table position in pending_; ProcessLoads acts on it
 * later, after counting off the frames of a background load. Switch then destroys the old scene,
 * gives the new one a fresh handle and runs its builder, raising an event before and after. A
 * newer request replaces one still pending.
 */
#include "platform/core/SceneManager.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace rs {

SceneManager::SceneManager(World& world) : world_(world) {
    current_ = this;
    active_.handle = world.activeScene();
}

SceneManager::~SceneManager() {
    if (current_ == this) current_ = nullptr;
}

void SceneManager::Register(std::string name, int buildIndex, Builder build) {
    for (Entry& e : entries_) {
        if (e.name == name) {
            // Replaced in place, so a position already held in pending_ still names this scene.
            e.buildIndex = buildIndex;
            e.build = std::move(build);
            return;
        }
    }
    entries_.push_back({std::move(name), buildIndex, std::move(build)});
}

bool SceneManager::Has(std::string_view name) const { return Find(name) >= 0; }

std::vector<SceneInfo> SceneManager::registered() const {
    std::vector<SceneInfo> out;
    for (const Entry& e : entries_) out.push_back({e.name, e.buildIndex, 0});
    return out;
}

int SceneManager::Find(std::string_view name) const {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].name == name) return int(i);
    }
    return -1;
}

int SceneManager::FindIndex(int buildIndex) const {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        // A negative build index never matches, so a scene registered with -1 can be loaded by
        // name only. Among duplicates the first wins.
        if (entries_[i].buildIndex == buildIndex && buildIndex >= 0) return int(i);
    }
    return -1;
}

bool SceneManager::Request(int entry, std::shared_ptr<AsyncOperation> op) {
    // Marked done although its scene is not built, so code polling the old operation isn't left
    // waiting.
    if (pendingOp_ && pendingOp_ != op) pendingOp_->done_ = true;   // superseded by the newer load
    pending_ = entry;
    // A plain load passes null here, which makes ProcessLoads skip the countdown even if a
    // background load was under way.
    pendingOp_ = std::move(op);
    asyncFramesDone_ = 0;
    return true;
}

bool SceneManager::LoadScene(std::string_view name) {
    SceneManager* self = current_;
    if (!self) return false;
    int entry = self->Find(name);
    if (entry < 0) {
        Log::Error("Scene '", name, "' couldn't be loaded because it is not registered");
        return false;
    }
    return self->Request(entry, nullptr);
}

bool SceneManager::LoadScene(int buildIndex) {
    SceneManager* self = current_;
    if (!self) return false;
    int entry = self->FindIndex(buildIndex);
    if (entry < 0) {
        Log::Error("Scene with build index ", buildIndex, " couldn't be loaded because it is not registered");
        return false;
    }
    return self->Request(entry, nullptr);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    SceneManager* self = current_;
    if (!self) return nullptr;
    int entry = self->Find(name);
    if (entry < 0) {
        Log::Error("Scene '", name, "' couldn't be loaded because it is not registered");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    self->Request(entry, op);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    SceneManager* self = current_;
    if (!self) return nullptr;
    int entry = self->FindIndex(buildIndex);
    if (entry < 0) {
        Log::Error("Scene with build index ", buildIndex, " couldn't be loaded because it is not registered");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    self->Request(entry, op);
    return op;
}

SceneInfo SceneManager::GetActiveScene() {
    return current_ ? current_->active_ : SceneInfo{};
}

void SceneManager::ProcessLoads() {
    if (pending_ < 0) return;
    if (pendingOp_) {
        ++asyncFramesDone_;
        if (asyncFramesDone_ < asyncFrames_) {
            // With the default 10 frames, the first call reports 0.1 and the ninth 0.9; the tenth
            // goes on to the switch.
            pendingOp_->progress_ = float(asyncFramesDone_) / float(asyncFrames_);
            return;
        }
    }
    const int entry = pending_;
    // The request is cleared before Switch because a builder or listener may ask for another load,
    // which clearing afterwards would wipe out. That load waits for the next call.
    auto op = std::move(pendingOp_);
    pending_ = -1;
    Switch(entry);
    if (op) {
        // Set after Switch, so progress 1 means the builder has run and sceneLoaded was raised.
        op->progress_ = 1.0f;
        op->done_ = true;
    }
}

void SceneManager::UnloadActiveScene() {
    if (pendingOp_) pendingOp_->done_ = true;
    pending_ = -1;
    pendingOp_.reset();
    const int oldHandle = active_.handle;
    sceneUnloading.Invoke(oldHandle);
    world_.DestroyScene(oldHandle);
    // Leaves a nameless scene with build index -1 and a fresh handle active; sceneLoaded is not
    // raised for it.
    active_ = {};
    active_.handle = nextHandle_++;
    world_.SetActiveScene(active_.handle);
}

void SceneManager::Switch(int entry) {
    const int oldHandle = active_.handle;
    // Raised before the destruction, so listeners run ahead of the old scene's removal.
    sceneUnloading.Invoke(oldHandle);
    world_.DestroyScene(oldHandle);

    // A copy: a builder may register scenes (a boot scene does), which moves or replaces the
    // entry, and with it the very function being run.
    const Entry e = entries_[std::size_t(entry)];
    active_ = {e.name, e.buildIndex, nextHandle_++};
    world_.SetActiveScene(active_.handle);
    Log::Info("Loading scene '", e.name, "'");
    {
        BuildScope scope;
        try {
            if (e.build) e.build();
        } catch (const std::exception& ex) {
            // A failed build is not rolled back: the new scene stays active with whatever was
            // built, and sceneLoaded is still raised.
            Log::Error("Building scene '", e.name, "' failed: ", ex.what());
        } catch (...) {
            Log::Error("Building scene '", e.name, "' failed: unknown exception");
        }
    }
    sceneLoaded.Invoke(active_);
}

} // namespace rs
