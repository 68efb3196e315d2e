#include "platform/backend/GameWindow.h"

#include <SDL.h>
#include <dlfcn.h>
#include <epoxy/gl.h>
#include <link.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"

namespace rs {

namespace {

// GCC says so with a macro, clang with a feature test.
#if defined(__SANITIZE_ADDRESS__)
#define ROADSIDE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ROADSIDE_ASAN 1
#endif
#endif
#if defined(ROADSIDE_ASAN)
// The GL driver is unloaded at exit, before LeakSanitizer looks: its allocations would then show
// as "<unknown module>" that no suppression can name. In sanitizer builds every library loaded
// by now (the driver included) stays mapped to the end. The names are gathered first and pinned
// after: dlopen inside dl_iterate_phdr's callback takes the loader's locks in the opposite order
// to a dlopen on another thread, and the two threads then wait on each other for ever.
void KeepLoadedLibrariesMapped() {
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* out) {
            if (info->dlpi_name && *info->dlpi_name) static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
            return 0;
        },
        &names);
    for (const std::string& name : names) dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}
#else
void KeepLoadedLibrariesMapped() {}
#endif

SDL_Window* Win(void* w) { return static_cast<SDL_Window*>(w); }

KeyCode KeyFromScancode(SDL_Scancode sc) {
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return KeyCode(int(KeyCode::A) + (sc - SDL_SCANCODE_A));
    // SDL orders the digit row 1..9, 0.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return KeyCode(int(KeyCode::Alpha1) + (sc - SDL_SCANCODE_1));
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return KeyCode(int(KeyCode::F1) + (sc - SDL_SCANCODE_F1));
    switch (sc) {
    case SDL_SCANCODE_0: return KeyCode::Alpha0;
    case SDL_SCANCODE_SPACE: return KeyCode::Space;
    case SDL_SCANCODE_RETURN: case SDL_SCANCODE_KP_ENTER: return KeyCode::Return;
    case SDL_SCANCODE_ESCAPE: return KeyCode::Escape;
    case SDL_SCANCODE_BACKSPACE: return KeyCode::Backspace;
    case SDL_SCANCODE_TAB: return KeyCode::Tab;
    case SDL_SCANCODE_LSHIFT: return KeyCode::LeftShift;
    case SDL_SCANCODE_RSHIFT: return KeyCode::RightShift;
    case SDL_SCANCODE_LCTRL: return KeyCode::LeftControl;
    case SDL_SCANCODE_RCTRL: return KeyCode::RightControl;
    case SDL_SCANCODE_LALT: return KeyCode::LeftAlt;
    case SDL_SCANCODE_RALT: return KeyCode::RightAlt;
    case SDL_SCANCODE_UP: return KeyCode::UpArrow;
    case SDL_SCANCODE_DOWN: return KeyCode::DownArrow;
    case SDL_SCANCODE_LEFT: return KeyCode::LeftArrow;
    case SDL_SCANCODE_RIGHT: return KeyCode::RightArrow;
    default: return KeyCode::None;
    }
}

bool PadAxis(uint8_t sdlAxis, GamepadAxis& out, bool& flip) {
    flip = false;
    switch (sdlAxis) {
    case SDL_CONTROLLER_AXIS_LEFTX: out = GamepadAxis::LeftX; return true;
    case SDL_CONTROLLER_AXIS_LEFTY: out = GamepadAxis::LeftY; flip = true; return true;   // SDL: down is +
    case SDL_CONTROLLER_AXIS_RIGHTX: out = GamepadAxis::RightX; return true;
    case SDL_CONTROLLER_AXIS_RIGHTY: out = GamepadAxis::RightY; flip = true; return true;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: out = GamepadAxis::LeftTrigger; return true;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: out = GamepadAxis::RightTrigger; return true;
    default: return false;
    }
}

bool PadButton(uint8_t sdlButton, GamepadButton& out) {
    switch (sdlButton) {
    case SDL_CONTROLLER_BUTTON_A: out = GamepadButton::A; return true;
    case SDL_CONTROLLER_BUTTON_B: out = GamepadButton::B; return true;
    case SDL_CONTROLLER_BUTTON_X: out = GamepadButton::X; return true;
    case SDL_CONTROLLER_BUTTON_Y: out = GamepadButton::Y; return true;
    case SDL_CONTROLLER_BUTTON_BACK: out = GamepadButton::Back; return true;
    case SDL_CONTROLLER_BUTTON_START: out = GamepadButton::Start; return true;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: out = GamepadButton::LeftShoulder; return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: out = GamepadButton::RightShoulder; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: out = GamepadButton::DpadUp; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = GamepadButton::DpadDown; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = GamepadButton::DpadLeft; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = GamepadButton::DpadRight; return true;
    default: return false;
    }
}

bool HaveDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

// Xlib, reached through the loader so nothing here needs its headers (their macros clash with
// ordinary names) or links it where SDL would not.
struct Xlib {
    void* library = nullptr;
    void* (*openDisplay)(const char*) = nullptr;
    int (*closeDisplay)(void*) = nullptr;
    int (*defaultScreen)(void*) = nullptr;
    bool threaded = false;   // told before any thread existed that several threads may use it
};
Xlib xlib;

// The GL driver (with its shader compiler, tens of megabytes to map and relocate) is the largest
// part of opening the window, and SDL loads it only after its own connection to the display is
// up. On X11 a second connection asks GLX for the display's driver on a thread of its own while
// SDL connects: SDL's load then finds the library in memory. The connection is closed once the
// window's context exists (the driver stays loaded for it). Nothing here is needed: whatever
// fails only leaves SDL to load the driver itself, as it always did.
class DriverPreload {
public:
    DriverPreload() {
        const char* x = std::getenv("DISPLAY");
        if (!xlib.threaded || !x || !*x) return;
        try {
            thread_ = std::thread([this] { Load(); });
        } catch (const std::system_error&) {
            // No thread: SDL loads the driver itself.
        }
    }
    ~DriverPreload() {
        if (thread_.joinable()) thread_.join();
        if (display_) xlib.closeDisplay(display_);
        if (library_) dlclose(library_);
    }
    DriverPreload(const DriverPreload&) = delete;
    DriverPreload& operator=(const DriverPreload&) = delete;

private:
    void Load() {
        // The library SDL opens for an OpenGL window.
        const char* name = std::getenv("SDL_OPENGL_LIBRARY");
        library_ = dlopen(name && *name ? name : "libGL.so.1", RTLD_NOW | RTLD_LOCAL);
        if (!library_) return;
        using Query = const char* (*)(void*, int);
        const auto query = reinterpret_cast<Query>(dlsym(library_, "glXQueryExtensionsString"));
        if (!query) return;
        display_ = xlib.openDisplay(nullptr);
        // Setting up GLX on a display loads the driver for its screen.
        if (display_) query(display_, xlib.defaultScreen(display_));
    }

    std::thread thread_;
    void* library_ = nullptr;
    void* display_ = nullptr;
};

} // namespace

void GameWindow::PrepareEnvironment() {
    // Mesa's software rasteriser starts a thread per core. A 1280x720 frame is a few hundred
    // tiles, and past about a dozen threads each frame's wake-ups cost more CPU than the extra
    // threads give back (measured: the same frame rate or better, a tenth less CPU a frame).
    // Only without a count of the player's own; other drivers ignore the variable.
    if (const unsigned cores = std::thread::hardware_concurrency(); cores > softwareRasteriserThreads) {
        ::setenv("LP_NUM_THREADS", std::to_string(softwareRasteriserThreads).c_str(), 0);
    }
    // SDL's video start-up connects to the desktop's session bus. With none to be found, libdbus
    // forks to run dbus-launch, which would start a bus daemon of the game's own on the display.
    // That fork happens on the window's thread while the others run; in a sanitizer build the
    // child can then hang on an allocator lock it inherited held, and the window never opens.
    // A bus address that cannot connect makes SDL go without the bus (its only uses here are
    // keeping the screen saver off and input methods, which need the desktop's real bus).
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address) return;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        std::error_code ec;
        if (std::filesystem::exists(std::filesystem::path(runtime) / "bus", ec)) return;
    }
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null/no-session-bus", 0);
}

void GameWindow::PrepareThreads() {
    // Xlib's own locking must be on before its first call; SDL asks for it too, but only once
    // its own start-up begins, and the driver preload talks to the display beside it.
    const char* x = std::getenv("DISPLAY");
    if (!x || !*x || xlib.threaded) return;
    // Kept for the whole run: Xlib stays in use to the end.
    void* library = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!library) return;
    const auto initThreads = reinterpret_cast<int (*)()>(dlsym(library, "XInitThreads"));
    xlib.openDisplay = reinterpret_cast<void* (*)(const char*)>(dlsym(library, "XOpenDisplay"));
    xlib.closeDisplay = reinterpret_cast<int (*)(void*)>(dlsym(library, "XCloseDisplay"));
    xlib.defaultScreen = reinterpret_cast<int (*)(void*)>(dlsym(library, "XDefaultScreen"));
    xlib.library = library;
    xlib.threaded = initThreads && xlib.openDisplay && xlib.closeDisplay && xlib.defaultScreen && initThreads() != 0;
}

std::unique_ptr<GameWindow> GameWindow::Create(const Settings& settings, std::string& whyNot) {
    if (!HaveDisplay()) {
        whyNot = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return nullptr;
    }
    DriverPreload preload;
    // Our own SIGINT/SIGTERM handlers end the run cleanly; SDL's would only post a quit event.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        whyNot = std::string("SDL could not start video: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<GameWindow> w(new GameWindow());
    const int width = std::clamp(settings.width, 64, 16384), height = std::clamp(settings.height, 64, 16384);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    // Desktop GL 3.3 core first; GLES 3.0 where that is all the driver has.
    struct Attempt {
        int profile, major, minor;
        bool gles;
    };
    std::vector<Attempt> attempts = {{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, false}, {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, true}};
    // ROADSIDE_GL=es tries GLES first: how the shaders' ES variant gets exercised on a desktop.
    if (const char* api = std::getenv("ROADSIDE_GL"); api && std::string(api) == "es") std::swap(attempts[0], attempts[1]);
    for (const Attempt& a : attempts) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        // No depth buffer: the world is always drawn into a picture of its own (which has one)
        // and only copied, smoothed or resolved into the window; a window-sized depth buffer
        // nobody tests against is 3.5 MiB for nothing at 1280x720.
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        w->window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                      height, flags);
        if (!w->window_) {
            whyNot = std::string("SDL could not open a window: ") + SDL_GetError();
            continue;
        }
        w->context_ = SDL_GL_CreateContext(Win(w->window_));
        if (w->context_) {
            w->gles_ = a.gles;
            break;
        }
        whyNot = std::string("no OpenGL context: ") + SDL_GetError();
        SDL_DestroyWindow(Win(w->window_));
        w->window_ = nullptr;
    }
    if (!w->context_) {
        SDL_Quit();
        return nullptr;
    }
    whyNot.clear();
    KeepLoadedLibrariesMapped();
    Log::Info("Window: ", width, "x", height, ", OpenGL ", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
              " on ", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return w;
}

void GameWindow::Release() { SDL_GL_MakeCurrent(Win(window_), nullptr); }

void GameWindow::MakeCurrent() { SDL_GL_MakeCurrent(Win(window_), static_cast<SDL_GLContext>(context_)); }

void GameWindow::Adopt(const Settings& settings) {
    MakeCurrent();
    vsyncActive_ = settings.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!settings.vsync) SDL_GL_SetSwapInterval(0);
    if (settings.vsync && !vsyncActive_) {
        Log::Warning("Window: vsync not available (", SDL_GetError(), "); pacing frames to the display rate");
    }
    current_ = this;
    UpdateScreen();
    if (settings.fullscreen) SetFullscreen(true);
}

void GameWindow::StartControllers() {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
    // Pads are a bonus; a machine without the subsystem still gets its window.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Warning("Window: no game controller support: ", SDL_GetError());
        return;
    }
    OpenFirstController();
}

GameWindow::~GameWindow() {
    CloseController();
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(Win(window_));
    if (current_ == this) current_ = nullptr;
    SDL_Quit();
}

void GameWindow::UpdateScreen() {
    SDL_GL_GetDrawableSize(Win(window_), &drawableW_, &drawableH_);
    SDL_GetWindowSize(Win(window_), &windowW_, &windowH_);
    if (drawableW_ <= 0 || drawableH_ <= 0) return;   // minimised: keep the last size
    Screen::SetSize(drawableW_, drawableH_);
    float ddpi = 0;
    const int display = SDL_GetWindowDisplayIndex(Win(window_));
    if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) {
        Screen::SetDpi(ddpi);
    } else {
        Screen::SetDpi(96.0f * float(drawableW_) / float(std::max(windowW_, 1)));
    }
    // A desktop window has no notch: the whole drawable is safe.
    Screen::SetSafeArea({0, 0, float(drawableW_), float(drawableH_)});
}

void GameWindow::SetFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(Win(window_), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning("Window: fullscreen switch failed: ", SDL_GetError());
        return;
    }
    fullscreen_ = on;
    UpdateScreen();
}

int GameWindow::refreshRate() const {
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(Win(window_));
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate >= 24) return mode.refresh_rate;
    return 60;
}

void GameWindow::Present() { SDL_GL_SwapWindow(Win(window_)); }

void GameWindow::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(&e);
    // Cheap, and catches a size change that came without an event (a display switch).
    UpdateScreen();
}

void GameWindow::HandleEvent(const void* raw) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(raw);
    // SDL window units to our screen pixels: scaled to the drawable, origin bottom-left.
    auto toScreen = [this](float x, float y) {
        const float sx = windowW_ > 0 ? float(drawableW_) / float(windowW_) : 1.0f;
        const float sy = windowH_ > 0 ? float(drawableH_) / float(windowH_) : 1.0f;
        return Vector2(x * sx, float(drawableH_) - y * sy);
    };
    switch (e.type) {
    case SDL_QUIT: Engine::Quit(); break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) Engine::Quit();
        else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) UpdateScreen();
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        if (e.key.keysym.scancode == SDL_SCANCODE_F11 && e.type == SDL_KEYDOWN && !e.key.repeat) SetFullscreen(!fullscreen_);
        if (e.key.repeat) break;   // held keys stay held; the input model wants edges only
        const KeyCode key = KeyFromScancode(e.key.keysym.scancode);
        if (key != KeyCode::None) Input::QueueKey(key, e.type == SDL_KEYDOWN);
        break;
    }
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;   // fingers arrive as touches
        Input::QueuePointerMove(toScreen(float(e.motion.x), float(e.motion.y)));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        int button = -1;
        if (e.button.button == SDL_BUTTON_LEFT) button = 0;
        else if (e.button.button == SDL_BUTTON_RIGHT) button = 1;
        else if (e.button.button == SDL_BUTTON_MIDDLE) button = 2;
        if (button >= 0) {
            Input::QueuePointerButton(button, e.type == SDL_MOUSEBUTTONDOWN, toScreen(float(e.button.x), float(e.button.y)));
        }
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const int slot = FingerSlot(e.tfinger.touchId, e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
        if (slot < 0) break;
        // Normalised 0..1 from the top-left, over the drawable.
        const Vector2 pos(e.tfinger.x * float(drawableW_), float(drawableH_) - e.tfinger.y * float(drawableH_));
        const TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                                 : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                          : TouchPhase::Moved;
        Input::QueueTouch(slot, phase, pos);
        if (e.type == SDL_FINGERUP) fingers_[slot].used = false;
        break;
    }
    case SDL_CONTROLLERDEVICEADDED:
        if (!controller_) OpenFirstController();
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (controller_ && e.cdevice.which == controllerId_) {
            CloseController();
            Input::QueueGamepadConnected(false);
            OpenFirstController();
        }
        break;
    case SDL_CONTROLLERAXISMOTION: {
        if (!controller_ || e.caxis.which != controllerId_) break;
        GamepadAxis axis;
        bool flip;
        if (!PadAxis(e.caxis.axis, axis, flip)) break;
        float v = float(e.caxis.value) / 32767.0f;
        v = std::clamp(flip ? -v : v, -1.0f, 1.0f);
        Input::QueueGamepadAxis(axis, v);
        break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        if (!controller_ || e.cbutton.which != controllerId_) break;
        GamepadButton button;
        if (PadButton(e.cbutton.button, button)) Input::QueueGamepadButton(button, e.type == SDL_CONTROLLERBUTTONDOWN);
        break;
    }
    default: break;
    }
}

int GameWindow::FingerSlot(int64_t touchId, int64_t fingerId, bool create) {
    for (int i = 0; i < 10; ++i) {
        if (fingers_[i].used && fingers_[i].touch == touchId && fingers_[i].finger == fingerId) return i;
    }
    if (!create) return -1;
    for (int i = 0; i < 10; ++i) {
        if (!fingers_[i].used) {
            fingers_[i] = {touchId, fingerId, true};
            return i;
        }
    }
    return -1;   // an eleventh finger: the input model keeps ten
}

void GameWindow::OpenFirstController() {
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* pad = SDL_GameControllerOpen(i);
        if (!pad) continue;
        controller_ = pad;
        controllerId_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
        Log::Info("Gamepad connected: ", SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "unnamed");
        Input::QueueGamepadConnected(true);
        return;
    }
}

void GameWindow::CloseController() {
    if (!controller_) return;
    SDL_GameControllerClose(static_cast<SDL_GameController*>(controller_));
    controller_ = nullptr;
    controllerId_ = -1;
}

bool GameWindow::Rumble(float lowFrequency, float highFrequency, float seconds) {
    if (!controller_) return false;
    if (!std::isfinite(lowFrequency) || !std::isfinite(highFrequency) || !std::isfinite(seconds) || seconds <= 0) return false;
    auto level = [](float v) { return Uint16(std::clamp(v, 0.0f, 1.0f) * 65535.0f); };
    const Uint32 ms = Uint32(std::min(seconds, 10.0f) * 1000.0f);
    return SDL_GameControllerRumble(static_cast<SDL_GameController*>(controller_), level(lowFrequency),
                                    level(highFrequency), ms) == 0;
}

} // namespace rs
