#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/EngineSystem.h"

namespace rs {

class LevelDrive;

// `--autoplay` with a window: the levels are played one after another in this process, in
// the window, so a person can watch the autopilot. It sits in the engine's frame as a system
// and thinks at the end of each frame, which is just before the next one reads input, the
// same order the headless child keeps. Each result stays up a few seconds, then the next
// level loads; after the last one the game quits.
class AutoplayDemo final : public EngineSystem {
public:
    AutoplayDemo(std::vector<int> levels, int levelCount, long seed);
    ~AutoplayDemo() override;

    void EndFrame() override;

    // 0 when every level was played and won, 1 otherwise (lost, or the window closed first).
    int exitCode() const;
    // The summary line, and a line for a level cut short, once the run is over.
    void PrintSummary();

private:
    enum class Stage { Load, Loading, Playing, Showing, Done };

    void StartLevel();
    void Finish(const std::string& line, bool won);
    void Next();

    std::vector<int> levels_;
    int levelCount_;
    long seed_;
    std::size_t index_ = 0;
    Stage stage_ = Stage::Load;
    std::unique_ptr<LevelDrive> drive_;
    float showFor_ = 0;
    int won_ = 0;
    int reported_ = 0;
    double started_ = 0;
};

} // namespace rs
