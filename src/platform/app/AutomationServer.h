#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace rs {

class GameObject;

// Drives the game from outside: one JSON command per line in, one JSON reply per line out.
// The protocol is in docs/automation.md; keep it stable, QA scripts are written against it.
class AutomationServer {
public:
    using json = nlohmann::json;
    using Handler = std::function<json(const json& request)>;
    // Runs one frame of the game.
    using FrameRunner = std::function<void()>;
    // A click on an object as a player would make it; an error text when it is refused.
    using ClickHandler = std::function<std::string(GameObject& target)>;

    AutomationServer(FrameRunner runFrame, float frameSeconds);

    // Later subsystems add their own commands; a name given twice replaces the older handler.
    void Register(std::string name, Handler handler);
    void SetClickHandler(ClickHandler handler) { click_ = std::move(handler); }

    // One request line to one reply line (without the newline). Never throws.
    std::string HandleLine(std::string_view line);
    json Execute(const json& request);

    // Reads commands from a file descriptor until quit, end of input or a closed `out`, waking
    // up to notice the stop check between commands.
    void ServeDescriptor(int fd, std::ostream& out);
    // Asked between frames of a long step and while waiting for input (SIGTERM, SIGINT).
    void SetStopCheck(std::function<bool()> check) { stopCheck_ = std::move(check); }
    bool quitRequested() const { return quit_; }

    static json Error(std::string message);
    // The one reply to a line over the framing cap.
    static json LineTooLong();

private:
    json Step(long frames);
    json Scene() const;
    json Load(const json& request);
    json Find(const json& request);
    json Get(const json& request);
    json Set(const json& request);
    json Click(const json& request);
    json Key(const json& request);
    json Pad(const json& request);
    json Pointer(const json& request);
    json Pref(const json& request);
    json Drain(const json& request);

    FrameRunner runFrame_;
    float frameSeconds_;
    std::map<std::string, Handler, std::less<>> handlers_;
    ClickHandler click_;
    std::function<bool()> stopCheck_;
    bool quit_ = false;
};

} // namespace rs
