#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace rs {

// The desktop window: an SDL2 window with an OpenGL 3.3 core context (or GLES 3.0 where only
// that exists), and the devices around it. Device events become Input's queued events; the
// window keeps Screen's size, dpi and safe area in step with the drawable.
class GameWindow {
public:
    struct Settings {
        int width = 1280;   // window size in window units (points on a high-dpi display)
        int height = 720;
        bool fullscreen = false;
        bool vsync = true;
        std::string title = "Roadside";
    };

    // Sets what the window's libraries read from the environment; first thing in main, before
    // any other thread exists (setenv is not safe beside a getenv on another thread).
    static void PrepareEnvironment();
    static constexpr unsigned softwareRasteriserThreads = 12;
    // Lets the window's start-up use the display from a second thread (X11's locks on); also
    // before any other thread exists, and before anything talks to the display.
    static void PrepareThreads();
    // The window and its GL context, current on the calling thread; null, with the reason in
    // `whyNot`, when there is no display or SDL/GL refuses (the caller then runs headless).
    // Any thread may do this while the main thread builds the first scene (X11 and Wayland
    // allow it); nothing here touches the engine. The creating thread then calls Release before it finishes.
    static std::unique_ptr<GameWindow> Create(const Settings& settings, std::string& whyNot);
    void Release();
    void MakeCurrent();
    // On the thread that will draw and pump events: the context made current there, vsync,
    // Screen's size and safe area, fullscreen.
    void Adopt(const Settings& settings);
    // Starts reading game pads (scanning the devices takes a while: it waits for the first
    // picture) and takes the first one found.
    void StartControllers();
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    static GameWindow* Current() { return current_; }

    // Drains SDL's event queue into Input; a close request asks the engine to quit.
    void PumpEvents();
    void Present();

    void SetFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    bool gles() const { return gles_; }
    // Whether presenting waits for the display; when vsync was asked for but the driver cannot,
    // the loop paces itself to refreshRate() instead of spinning.
    bool vsyncActive() const { return vsyncActive_; }
    int refreshRate() const;
    int drawableWidth() const { return drawableW_; }
    int drawableHeight() const { return drawableH_; }

    // Rumble on the connected pad, 0..1 per motor; false when there is none or it cannot.
    bool Rumble(float lowFrequency, float highFrequency, float seconds);

private:
    GameWindow() = default;
    void UpdateScreen();
    void HandleEvent(const void* event);
    void OpenFirstController();
    void CloseController();
    int FingerSlot(int64_t touchId, int64_t fingerId, bool create);

    static inline GameWindow* current_ = nullptr;
    void* window_ = nullptr;    // SDL_Window
    void* context_ = nullptr;   // SDL_GLContext
    void* controller_ = nullptr;   // SDL_GameController
    int32_t controllerId_ = -1;
    bool fullscreen_ = false;
    bool gles_ = false;
    bool vsyncActive_ = false;
    int drawableW_ = 0, drawableH_ = 0;
    int windowW_ = 0, windowH_ = 0;
    struct Finger {
        int64_t touch = 0;
        int64_t finger = 0;
        bool used = false;
    };
    Finger fingers_[10];
};

} // namespace rs
