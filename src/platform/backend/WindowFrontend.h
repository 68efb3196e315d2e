#pragma once

#include <memory>
#include <string>

namespace rs {

class Application;
struct AppOptions;
class GameWindow;

// Everything a windowed run adds to the application: the window and its devices, the renderer
// hooked into the frame, presenting after every frame, the automation "screenshot" command,
// and the real-time loop that also serves automation commands between frames.
class WindowFrontend {
public:
    // A window being opened on its own thread (see BeginOpen); dropping one waits for it.
    class Opening;
    struct OpeningDeleter {
        void operator()(Opening* opening) const;
    };
    using OpeningPtr = std::unique_ptr<Opening, OpeningDeleter>;

    // Starts opening the window, its GL context and the renderers on a thread of their own and
    // returns at once, so the caller can build the first scene meanwhile. Nothing on that thread
    // touches the engine.
    static OpeningPtr BeginOpen(const AppOptions& options);
    // Waits for the opening and hooks the window into the application on this thread. Null,
    // with the reason in `whyNot`, when no window can be had; the caller runs headless.
    static std::unique_ptr<WindowFrontend> FinishOpen(OpeningPtr opening, Application& app,
                                                      std::string& whyNot);
    // Waits for the opening, as FinishOpen does, and says whether it gave a window, without
    // taking it yet (the autoplay demo decides its way of running on this before starting).
    static bool OpeningSucceeded(Opening& opening);
    // An opening was given up while its thread was still inside the driver: the process must end
    // with _Exit after its shutdown, since tearing down statics under that thread is unsafe.
    static bool openingAbandoned();
    // Both at once.
    static std::unique_ptr<WindowFrontend> Open(Application& app, std::string& whyNot);
    ~WindowFrontend();
    WindowFrontend(const WindowFrontend&) = delete;
    WindowFrontend& operator=(const WindowFrontend&) = delete;

    // Until a quit, a limit, the window closing, a signal or (with automation) the end of input.
    // Returns the exit code.
    int Run();

    // Writes the latest picture to a PNG file; false with the reason when it cannot.
    bool Capture(const std::string& path, double scale, std::string& error);
    // Rumble on the connected pad (0..1 per motor); the haptics kit's sink.
    static bool Rumble(float lowFrequency, float highFrequency, float seconds);

private:
    class RenderSystem;
    class CommandReader;
    explicit WindowFrontend(Application& app);
    void AfterFrame();
    void Present();
    void ServeCommands();

    Application& app_;
    std::unique_ptr<GameWindow> window_;
    std::unique_ptr<RenderSystem> render_;
    std::unique_ptr<CommandReader> reader_;
    bool firstFramePresented_ = false;
    bool flushed_ = false;   // a frame drawn and handed to the driver, not yet shown
    bool worldWarmedUp_ = false;
    bool interactive_ = false;
    long presented_ = 0;
};

} // namespace rs
