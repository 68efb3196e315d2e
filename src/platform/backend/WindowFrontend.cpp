#include "platform/backend/WindowFrontend.h"

#include <epoxy/gl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <deque>
#include <functional>
#include <future>
#include <iostream>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/app/Application.h"
#include "platform/app/LineFramer.h"
#include "platform/backend/FontAtlas.h"
#include "platform/backend/FrameTarget.h"
#include "platform/backend/GameWindow.h"
#include "platform/backend/MultisampleTarget.h"
#include "platform/backend/EdgeSmoothing.h"
#include "platform/backend/PictureCopy.h"
#include "platform/media/FrameAntiAliasing.h"
#include "platform/backend/ScenePicture.h"
#include "platform/backend/SceneRenderer.h"
#include "platform/backend/UIRenderer.h"
#include "platform/sdk/ads/AdNetworks.h"
#include "platform/sdk/ads/AdOverlay.h"
#include "platform/core/AppServices.h"
#include "platform/core/Log.h"
#include "platform/core/QualitySettings.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/kits/Haptics.h"
#include "platform/media/SceneSignature.h"
#include "platform/ui/Text.h"

namespace rs {

namespace {

double Milliseconds() { return Time::realtimeSinceStartup() * 1000.0; }

} // namespace

// Draws the world and the interface into the window at the engine's render step. While the
// world stands still (nothing in its signature changed since the last frame) it is drawn once
// into a kept picture and copied from there; a moving world goes straight into the window.
class WindowFrontend::RenderSystem final : public EngineSystem {
public:
    RenderSystem(bool gles, std::string fontPath)
        : scene(gles), ui(gles, scene.cache(), std::move(fontPath)),
          softwareRasteriser(
              FrameAntiAliasing::IsSoftwareRasteriser(reinterpret_cast<const char*>(glGetString(GL_RENDERER)))),
          gles_(gles) {
        scene.SetFont(&ui.font());
    }

    // The first picture goes to the screen as soon as it is drawn: a scene that loads at the end
    // of this frame (the title card's next scene) is built after the player already sees it.
    void Render() override {
        DrawFrame(0);
        framePending = true;
        if (presentFirst) presentFirst();
    }

    // A screenshot draws the state the player is looking at once more, offscreen: nothing has
    // moved since that frame was presented (commands run between frames), and the window's
    // own buffer is undefined after a swap. The world is drawn afresh, not copied from a kept
    // picture, so the file shows what the world is rather than what was kept of it. The
    // offscreen target exists only once asked for.
    bool Capture(const std::string& path, double scale, std::string& error, int* w, int* h) {
        if (!target.Bind(Screen::width(), Screen::height())) {
            error = "the offscreen picture could not be made";
            return false;
        }
        DrawFrame(target.framebuffer(), true);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return WriteScreenshot(target, path, scale, error, w, h);
    }

    FrameAntiAliasing antiAliasing() const {
        return FrameAntiAliasing::For(QualitySettings::GetQualityLevel(), softwareRasteriser);
    }

    SceneRenderer scene;
    UIRenderer ui;
    std::unique_ptr<EdgeSmoothing> smoothing;   // built with the world's passes, after the first picture
    std::unique_ptr<PictureCopy> copy;          // built when a picture is first copied
    ScenePicture raw{true};         // the world as drawn (resolved when multisampled)
    ScenePicture smoothed{false};   // the raw picture after edge smoothing
    FrameTarget target;
    MultisampleTarget multisample;
    SceneSignature signature;
    const bool softwareRasteriser;
    bool framePending = false;
    // Shows the frame before, if it is still waiting: called as late as it can be, just before
    // this frame first draws into the window, so the passes before (the shadow map, the world
    // into its own picture) are queued while the driver's threads still finish that frame.
    std::function<void()> beforeWindow;
    std::function<void()> presentFirst;   // swaps at once while no frame was shown yet
    long worldDraws = 0;   // frames whose world was drawn rather than copied

private:
    void DrawFrame(unsigned destination, bool fresh = false) {
        const int w = Screen::width(), h = Screen::height();
        // A full-screen advert hides the world and the game's screens whole: only it (and the
        // toasts over it) is drawn.
        if (AdNetworks::Instance().coversScreen()) {
            ToWindow(destination);
            glBindFramebuffer(GL_FRAMEBUFFER, destination);
            glViewport(0, 0, w, h);
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            ui.Draw(w, h, AdOverlay::sortingOrder);
            return;
        }
        const uint64_t now = signature.Of(w, h, QualitySettings::GetQualityLevel());
        // A world of background colour alone has nothing to smooth and is as cheap to clear as to copy.
        const FrameAntiAliasing aa = signature.drawsAnything() ? antiAliasing() : FrameAntiAliasing{};
        if (fresh) {
            DrawWorld(destination, aa, now, w, h);
            ui.Draw(w, h);
            return;
        }
        const bool still = now == last_ && signature.drawsAnything();
        // A change after a still frame is most likely a step of something slow (the turntable):
        // it is kept too, so the still frames after it are copies.
        const bool keep = still || (lastStill_ && signature.drawsAnything());
        last_ = now;
        lastStill_ = still;
        // Two seconds on the move (driving): pictures only a still world uses give their memory back.
        movingFrames_ = keep ? 0 : movingFrames_ + 1;
        if (movingFrames_ == 120) {
            smoothed.Release();
            // The raw picture is what a moving world is drawn into, unless it is multisampled.
            if (!aa.smoothPass && multisampled_) raw.Release();
        }
        if (!keep || !DrawStill(destination, aa, now, w, h)) DrawWorld(destination, aa, now, w, h);
        ToWindow(destination);
        ui.Draw(w, h);
    }

public:
    // What the first picture (a title card: a background and the interface) does not need is
    // warmed up after it is on screen: the world's passes, in the target they draw into.
    void WarmUpWorld() {
        const int w = Screen::width(), h = Screen::height();
        const FrameAntiAliasing aa = antiAliasing();
        if (!multisample.Bind(w, h, aa.samples) && !raw.Bind(w, h)) glBindFramebuffer(GL_FRAMEBUFFER, 0);
        scene.WarmUp();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!smoothing) smoothing = std::make_unique<EdgeSmoothing>(gles_);
        if (aa.smoothPass && smoothable() && raw.texture()) {
            smoothing->Draw(raw.texture(), 64, 64, 0);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        raw.Forget();   // drawn over
        smoothed.Forget();
    }

private:

    // The world as it is now into `destination`, the cheapest way the edge smoothing allows.
    void DrawWorld(unsigned destination, const FrameAntiAliasing& aa, uint64_t now, int w, int h) {
        ++worldDraws;
        if (aa.smoothPass && smoothable() && raw.Bind(w, h)) {
            scene.Draw(w, h);
            raw.Keep(now);
            ToWindow(destination);
            smoothing->Draw(raw.texture(), w, h, destination);
            return;
        }
        multisampled_ = multisample.Bind(w, h, aa.samples);
        if (multisampled_) {
            scene.Draw(w, h);
            ToWindow(destination);
            multisample.Resolve(destination);
            return;
        }
        // The window has no depth buffer: the world goes through the raw picture on its way
        // there. Any other destination (a screenshot's target) has one of its own, and a world
        // of background colour alone (the title card) needs none: it is only cleared.
        const bool depthTested = destination == 0 && signature.drawsAnything();
        if (depthTested && raw.Bind(w, h)) {
            scene.Draw(w, h);
            raw.Keep(now);
            ToWindow(destination);
            Copy(raw, destination);
            return;
        }
        if (depthTested && !warnedNoDepth_) {
            warnedNoDepth_ = true;
            Log::Warning("Renderer: no offscreen picture for the world; drawing it without a depth test");
        }
        ToWindow(destination);
        glBindFramebuffer(GL_FRAMEBUFFER, destination);
        scene.Draw(w, h);
    }

    // The world copied from its kept picture, made first if it does not hold it yet;
    // false when the driver gives no picture.
    bool DrawStill(unsigned destination, const FrameAntiAliasing& aa, uint64_t now, int w, int h) {
        const bool smooth = aa.smoothPass && smoothable();
        ScenePicture& kept = smooth ? smoothed : raw;
        if (!kept.Holds(now)) {
            if (!raw.Holds(now)) {
                if (!raw.Bind(w, h)) return false;
                DrawWorld(raw.framebuffer(), {aa.samples, false}, now, w, h);
                raw.Keep(now);
            }
            if (smooth) {
                if (!smoothed.Bind(w, h)) return false;
                smoothing->Draw(raw.texture(), w, h, smoothed.framebuffer());
                smoothed.Keep(now);
            }
        }
        ToWindow(destination);
        // A blit, unlike in DrawWorld: the kept picture is most often long finished, so nothing
        // waits for it.
        kept.CopyTo(destination);
        return true;
    }

    // A picture just drawn, to the window: drawn over it (see PictureCopy).
    void Copy(const ScenePicture& picture, unsigned destination) {
        if (!copy) copy = std::make_unique<PictureCopy>(gles_);
        if (copy->ok()) {
            copy->Draw(picture.texture(), picture.width(), picture.height(), destination);
        } else {
            picture.CopyTo(destination);
        }
    }

    bool smoothable() const { return smoothing && smoothing->ok(); }
    void ToWindow(unsigned destination) {
        if (destination == 0 && beforeWindow) beforeWindow();
    }

    const bool gles_;
    uint64_t last_ = 0;
    bool lastStill_ = false;
    int movingFrames_ = 0;
    bool multisampled_ = false;   // the last world was drawn multisampled
    bool warnedNoDepth_ = false;
};

// Automation lines from stdin, read on their own thread so the window keeps drawing while a
// script thinks; the main loop takes them between frames.
class WindowFrontend::CommandReader {
public:
    CommandReader() : thread_([this] { Read(); }) {}
    ~CommandReader() {
        stop_ = true;
        thread_.join();
    }

    struct Line {
        std::string text;
        bool tooLong = false;
    };
    // Whole lines received so far; `ended` once input is closed and every line was taken.
    void Take(std::deque<Line>& out, bool& ended) {
        std::lock_guard lock(mutex_);
        while (!lines_.empty()) {
            out.push_back(std::move(lines_.front()));
            lines_.pop_front();
        }
        ended = eof_;
    }

private:
    void Read() {
        LineFramer framer;
        char chunk[65536];
        const LineFramer::LineHandler keep = [this](std::string_view line, bool tooLong) {
            std::lock_guard lock(mutex_);
            lines_.push_back({std::string(line), tooLong});
        };
        while (!stop_) {
            pollfd p{STDIN_FILENO, POLLIN, 0};
            const int ready = ::poll(&p, 1, 100);
            if (ready < 0 && errno != EINTR) break;
            if (ready <= 0) continue;
            const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            framer.Feed(std::string_view(chunk, std::size_t(n)), keep);
        }
        framer.Finish(keep);
        std::lock_guard lock(mutex_);
        eof_ = true;
    }

    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::deque<Line> lines_;
    bool eof_ = false;
    std::thread thread_;
};

namespace {
std::atomic<bool> abandonedOpening{false};
} // namespace

// The window, its context and the renderers come up on a thread of their own while the main
// thread builds the first scene: loading the GL driver and compiling its shaders take about as
// long as the scene, and neither needs the other until the first frame is drawn.
class WindowFrontend::Opening {
public:
    explicit Opening(const AppOptions& o) : timeout_(o.windowOpenTimeout) {
        settings_.width = o.windowWidth;
        settings_.height = o.windowHeight;
        settings_.fullscreen = o.fullscreen;
        settings_.vsync = o.vsync;
        // fontconfig's start-up reads its whole configuration: a third thread does that.
        fontPath_ = std::async(std::launch::async, [] { return FontAtlas::FindFontFile(); });
        thread_ = std::thread([this] {
            // Whatever goes wrong here leaves the game headless rather than ending the process.
            try {
                Open();
            } catch (const std::exception& e) {
                whyNot_ = std::string("the window failed to open: ") + e.what();
                render_.reset();
                window_.reset();
            }
            opened_.set_value();
        });
    }
    ~Opening() {
        if (thread_.joinable()) thread_.join();
        // Never handed over (the first scene failed): its GL objects go with the context current.
        if (window_) window_->MakeCurrent();
        render_.reset();
        window_.reset();
    }

    // Waits for the thread; the window and renderer are then the caller's, or null with the reason.
    // False when it did not finish in time: the thread is left to itself and this object must
    // outlive it (the caller lets it go without deleting it).
    bool Finish(std::unique_ptr<GameWindow>& window, std::unique_ptr<RenderSystem>& render, std::string& whyNot) {
        const auto wait = std::chrono::duration<double>(std::max(0.0, timeout_));
        if (openedFuture_.wait_for(wait) != std::future_status::ready) {
            whyNot = "the window did not open within " + std::to_string(int(std::ceil(timeout_))) + " s";
            thread_.detach();
            return false;
        }
        if (thread_.joinable()) thread_.join();
        window = std::move(window_);
        render = std::move(render_);
        whyNot = whyNot_;
        return true;
    }
    const GameWindow::Settings& settings() const { return settings_; }
    // True once the thread finished with a window; false if it failed or is not done in time.
    bool Succeeded() {
        const auto wait = std::chrono::duration<double>(std::max(0.0, timeout_));
        return openedFuture_.wait_for(wait) == std::future_status::ready && window_ && render_;
    }

private:
    void Open() {
        window_ = GameWindow::Create(settings_, whyNot_);
        if (!window_) return;
        render_ = std::make_unique<RenderSystem>(window_->gles(), fontPath_.get());
        if (!render_->ui.ok()) {
            whyNot_ = "the renderer's shaders did not build on this driver";
            render_.reset();
            window_.reset();
            return;
        }
        render_->ui.WarmUp();
        window_->Release();
    }

    GameWindow::Settings settings_;
    std::unique_ptr<GameWindow> window_;
    std::unique_ptr<RenderSystem> render_;
    std::string whyNot_;
    std::future<std::string> fontPath_;
    double timeout_;
    std::promise<void> opened_;
    std::future<void> openedFuture_ = opened_.get_future();
    std::thread thread_;
};

bool WindowFrontend::openingAbandoned() { return abandonedOpening; }

bool WindowFrontend::OpeningSucceeded(Opening& opening) { return opening.Succeeded(); }

void WindowFrontend::OpeningDeleter::operator()(Opening* opening) const { delete opening; }

WindowFrontend::OpeningPtr WindowFrontend::BeginOpen(const AppOptions& options) { return OpeningPtr(new Opening(options)); }

WindowFrontend::WindowFrontend(Application& app) : app_(app) {}

WindowFrontend::~WindowFrontend() {
    if (render_) Haptics::SetRumbleSink(nullptr);
    if (render_) AppServices::SetScreenCapturer(nullptr);
    if (render_) Text::SetAdvanceMeasure(nullptr);
    if (render_) app_.engine().RemoveSystem(render_.get());
    app_.SetAfterFrame(nullptr);
    reader_.reset();
    render_.reset();   // GL objects go while the context still exists
    window_.reset();
}

std::unique_ptr<WindowFrontend> WindowFrontend::Open(Application& app, std::string& whyNot) {
    return FinishOpen(BeginOpen(app.options()), app, whyNot);
}

std::unique_ptr<WindowFrontend> WindowFrontend::FinishOpen(OpeningPtr opening, Application& app,
                                                           std::string& whyNot) {
    if (!opening) {
        whyNot = "no window was being opened";
        return nullptr;
    }
    std::unique_ptr<WindowFrontend> f(new WindowFrontend(app));
    if (!opening->Finish(f->window_, f->render_, whyNot)) {
        // Still inside the driver or the display: it keeps what it uses, so it is never freed.
        (void)opening.release();
        abandonedOpening = true;
        return nullptr;
    }
    if (!f->window_ || !f->render_) return nullptr;
    f->window_->Adopt(opening->settings());
    app.engine().AddSystem(f->render_.get());
    WindowFrontend* self = f.get();
    app.SetAfterFrame([self] { self->AfterFrame(); });
    self->render_->presentFirst = [self] {
        if (!self->firstFramePresented_) self->Present();
    };
    self->render_->beforeWindow = [self] { self->Present(); };
    app.automation().Register("screenshot", [self](const AutomationServer::json& request) -> AutomationServer::json {
        auto file = request.find("file");
        if (file == request.end() || !file->is_string()) return AutomationServer::Error("\"file\" must be a string");
        double scale = 1.0;
        if (auto s = request.find("scale"); s != request.end()) {
            if (!s->is_number()) return AutomationServer::Error("\"scale\" must be a number");
            scale = s->get<double>();
        }
        std::string error;
        int w = 0, h = 0;
        const std::string name = file->get<std::string>();
        if (!self->render_->Capture(name, scale, error, &w, &h)) return AutomationServer::Error(error);
        const std::string path = (std::filesystem::path(AppServices::persistentDataPath()) / name).string();
        return {{"ok", true}, {"file", name}, {"path", path}, {"width", w}, {"height", h}};
    });
    // Labels lay themselves out with the font they are drawn in.
    FontAtlas* font = &self->render_->ui.font();
    Text::SetAdvanceMeasure([font](char32_t codePoint, float pixelSize) {
        return font->Advance(codePoint, FontAtlas::ClampPixelSize(pixelSize));
    });
    // The game's own captures go through the same writer as the automation's: a new plain name
    // in the data folder.
    AppServices::SetScreenCapturer([self](const std::string& name, double scale, std::string& error) {
        return self->render_->Capture(name, scale, error, nullptr, nullptr);
    });
    // Hits rumble the pad; a strong hit works both motors alike.
    Haptics::SetRumbleSink([](float strength, float seconds) { Rumble(strength, strength, seconds); });
    Log::Info("Window ready after ", int(Milliseconds()), " ms");
    return f;
}

void WindowFrontend::AfterFrame() {
    if (render_ && render_->framePending) {
        // The frame is handed to the driver's threads and shown just before the next one draws
        // into the window: the game's own work for the next frame runs while they still draw
        // this one, rather than the two taking turns.
        glFlush();
        render_->framePending = false;
        flushed_ = true;
    } else if (flushed_) {
        Present();   // nothing new was drawn: the waiting frame goes up now
    }
    // What the first picture did not need, once it is on screen and the frame's loads are done.
    if (firstFramePresented_ && !worldWarmedUp_) {
        worldWarmedUp_ = true;
        render_->WarmUpWorld();
        window_->StartControllers();
    }
    window_->PumpEvents();
}

// Shows the frame that waits: drawn this frame, or drawn and handed to the driver before.
void WindowFrontend::Present() {
    if (!render_ || (!render_->framePending && !flushed_)) return;
    window_->Present();
    render_->framePending = false;
    flushed_ = false;
    ++presented_;
    if (!firstFramePresented_) {
        firstFramePresented_ = true;
        Log::Info("First frame presented after ", int(Milliseconds()), " ms");
    }
}

bool WindowFrontend::Capture(const std::string& path, double scale, std::string& error) {
    return render_->Capture(path, scale, error, nullptr, nullptr);
}

bool WindowFrontend::Rumble(float lowFrequency, float highFrequency, float seconds) {
    GameWindow* w = GameWindow::Current();
    return w && w->Rumble(lowFrequency, highFrequency, seconds);
}

void WindowFrontend::ServeCommands() {
    std::deque<CommandReader::Line> lines;
    bool ended = false;
    reader_->Take(lines, ended);
    AutomationServer& server = app_.automation();
    for (const CommandReader::Line& line : lines) {
        if (server.quitRequested()) break;
        if (line.tooLong) {
            std::cout << AutomationServer::LineTooLong().dump() << '\n';
        } else if (line.text.find_first_not_of(" \t\r") == std::string::npos) {
            continue;
        } else {
            std::cout << server.HandleLine(line.text) << '\n';
        }
        std::cout.flush();
        if (!std::cout) {
            // The reader went away: the run ends as on a quit, with its commit.
            Log::Warning("Automation: the reply stream is closed; stopping");
            Engine::Quit();
            return;
        }
    }
    // End of input ends the run, as it does headless.
    if (ended && !server.quitRequested()) {
        reader_->Take(lines, ended);
        if (lines.empty()) Engine::Quit();
    }
}

int WindowFrontend::Run() {
    const AppOptions& o = app_.options();
    if (o.automation) {
        app_.automation().SetStopCheck([] { return Application::signalled(); });
        reader_ = std::make_unique<CommandReader>();
    }
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    const auto loopStart = last;
    const long framesAtStart = presented_;
    double worst = 0;
    const auto pace = o.vsync && !window_->vsyncActive()
                          ? std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / window_->refreshRate()))
                          : Clock::duration::zero();
    auto nextFrame = Clock::now();
    while (!Application::signalled() && !app_.engine().quitRequested() && !app_.automation().quitRequested()) {
        if (o.frames >= 0 && long(Time::frameCount()) >= o.frames) break;
        if (o.seconds >= 0 && Time::unscaledTimeAsDouble() + 1e-9 >= o.seconds) break;
        const auto now = Clock::now();
        // Real time, but a stall (a drag of the window, a breakpoint) is one long frame at most.
        const double dt = std::clamp(std::chrono::duration<double>(now - last).count(), 0.0, 0.1);
        last = now;
        app_.RunFrame(float(dt));
        worst = std::max(worst, std::chrono::duration<double>(Clock::now() - now).count());
        if (pace.count() > 0) {
            // No vsync from the driver: sleep out the rest of the display's frame.
            nextFrame = std::max(nextFrame + pace, Clock::now() - pace);
            std::this_thread::sleep_until(nextFrame);
        }
        if (!interactive_) {
            // The scene is up and the devices are being read: the player can act from here.
            interactive_ = true;
            Log::Info("Interactive after ", int(Milliseconds()), " ms");
        }
        // Commands go between frames; a step inside one runs (and presents) its own frames.
        if (reader_) ServeCommands();
    }
    if (flushed_) Present();
    const double seconds = std::chrono::duration<double>(Clock::now() - loopStart).count();
    const long frames = presented_ - framesAtStart;
    if (frames > 0 && seconds > 0) {
        Log::Info("Presented ", frames, " frames in ", seconds, " s: ", double(frames) / seconds, " fps, slowest frame ",
                  int(worst * 1000.0), " ms; the world drawn in ", render_->worldDraws, " of them");
    }
    Log::Info("Roadside stopping after ", Time::frameCount(), " frames (", Time::unscaledTimeAsDouble(), " s)");
    reader_.reset();
    app_.Shutdown();
    return 0;
}

} // namespace rs
