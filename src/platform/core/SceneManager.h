#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/AsyncOperation.h"
#include "platform/core/Event.h"

namespace rs {

class World;

struct SceneInfo {
    std::string name;
    int buildIndex = -1;
    int handle = 0;   // changes with every load, so objects of an old load never pass for new ones
};

// The scenes the game knows, by name and build index, and the loads between them. A load asked
// for during a frame takes effect at the end of that frame; a background load spreads over a
// few frames with a progress fraction and then does the same.
class SceneManager {
public:
    using Builder = std::function<void()>;

    explicit SceneManager(World& world);
    ~SceneManager();
    static SceneManager* Current() { return current_; }

    void Register(std::string name, int buildIndex, Builder build);
    bool Has(std::string_view name) const;
    std::vector<SceneInfo> registered() const;

    // Unknown scenes are refused with an error line; the current scene stays.
    static bool LoadScene(std::string_view name);
    static bool LoadScene(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    static SceneInfo GetActiveScene();

    bool loadPending() const { return pending_ >= 0; }
    // Frames a background load takes to reach progress 1.
    void SetAsyncLoadFrames(int frames) { asyncFrames_ = frames > 0 ? frames : 1; }

    // End of frame: apply a requested load.
    void ProcessLoads();
    // The way out of the game: the active scene goes as a load would take it (its objects'
    // OnDestroy run), with nothing built after it. A pending load is dropped.
    void UnloadActiveScene();

    // Raised around every load: the old scene's handle before it goes, the new one once built.
    Event<int> sceneUnloading;
    Event<const SceneInfo&> sceneLoaded;

private:
    struct Entry {
        std::string name;
        int buildIndex;
        Builder build;
    };
    int Find(std::string_view name) const;
    int FindIndex(int buildIndex) const;
    bool Request(int entry, std::shared_ptr<AsyncOperation> op);
    void Switch(int entry);

    static inline SceneManager* current_ = nullptr;
    World& world_;
    std::vector<Entry> entries_;
    SceneInfo active_;
    int nextHandle_ = 1;
    int pending_ = -1;
    std::shared_ptr<AsyncOperation> pendingOp_;
    int asyncFrames_ = 10;
    int asyncFramesDone_ = 0;
};

} // namespace rs
