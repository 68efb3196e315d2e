#pragma once

namespace rs {

// A subsystem that hooks into the frame (input, physics, rendering, the settings store...).
// The engine calls these at fixed points of every frame, in the order systems were added.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void BeginFrame(float /*unscaledSeconds*/) {}
    virtual void FixedStep(float /*seconds*/) {}      // after the behaviours' FixedUpdate
    virtual void Render() {}
    virtual void EndFrame() {}                         // after destroys and scene loads
};

} // namespace rs
