/*
 * Lets a script drive the game: each non-blank line of JSON read from a descriptor gets one line
 * of JSON back. ServeDescriptor cuts the input into lines, HandleLine parses one and turns
 * exceptions into error replies, and Execute picks the command by its "cmd" member. Game time
 * moves when step, advance or load call the frame runner; key, pad and pointer just queue input,
 * so a script follows them with a step to see their effect. The quit flag and the optional stop
 * check are shared by the read loop and by Step, so either one ends a long step as well as the
 * session.
 */
#include "platform/app/AutomationServer.h"

#include <algorithm>
#include <iterator>

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <limits>
#include <ostream>

#include "platform/app/Inspector.h"
#include "platform/app/LineFramer.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Clickable.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Recorder.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"
#include "platform/store/Prefs.h"

namespace rs {

namespace {

// Upper limit for one step or advance. At 60 frames a second it is about 16,667 seconds of game
// time, a little over four and a half hours.
constexpr long maxFramesPerCommand = 1'000'000;

// Reads a required string member; empty when absent or of another type.
std::string StringField(const nlohmann::json& request, const char* key) {
    // A missing member, a number and "" all come back the same, which is why the callers' messages
    // describe what the member must be instead of saying it is missing.
    auto it = request.find(key);
    return it != request.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The default click: the object's clickable component, if it takes clicks right now.
std::string DefaultClick(GameObject& target) {
    // The first clickable component decides. If it is disabled or not interactable the search ends
    // with that reason, even when a later component could take the click.
    for (const auto& c : target.components()) {
        auto* clickable = dynamic_cast<Clickable*>(c.get());
        if (!clickable) continue;
        // Only a Behaviour has an enabled flag to check; a clickable of another kind goes straight
        // to the interactable test.
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->enabled()) return "its button is disabled";
        if (!clickable->interactable()) return "it is not interactable";
        clickable->Click();
        // An empty string means the click was made; any other text is the reason for refusal,
        // which Click puts into its error reply.
        return {};
    }
    return "it has nothing to click";
}

// Numbers past float range would become infinities (the conversion itself is undefined).
bool FitsFloat(const nlohmann::json& j) {
    // Compared as doubles, before any narrowing: 1e39 is a fine double but lies above the float
    // maximum of about 3.4e38, so it is refused.
    return j.is_number() && std::fabs(j.get<double>()) <= double(std::numeric_limits<float>::max());
}

} // namespace

// A frame length of zero or less falls back to 1/60, because "advance" divides by it. Clicks go to
// DefaultClick until another handler is set.
AutomationServer::AutomationServer(FrameRunner runFrame, float frameSeconds)
    : runFrame_(std::move(runFrame)), frameSeconds_(frameSeconds > 0 ? frameSeconds : 1.0f / 60), click_(DefaultClick) {
    // Drain refuses kinds the Recorder does not know, so these are declared before the first
    // command can ask for them.
    for (const char* kind : {"analytics", "toasts", "urls", "ads", "sounds", "haptics"}) Recorder::Declare(kind);
}

// Registering a name again replaces its handler. Execute tries its own commands first, so a
// handler named "step" would not be reached, while one named "screenshot" takes the place of the
// headless refusal.
void AutomationServer::Register(std::string name, Handler handler) { handlers_[std::move(name)] = std::move(handler); }

nlohmann::json AutomationServer::Error(std::string message) {
    return {{"ok", false}, {"error", std::move(message)}};
}

nlohmann::json AutomationServer::LineTooLong() {
    return Error("command line too long (over " + std::to_string(LineFramer::defaultMaxLineBytes) +
                 " bytes); dropped up to its newline");
}

// Returns one line without a newline, whatever the input: compact dumps escape line breaks inside
// strings. An exception in a command costs that command alone, though what it changed before
// throwing stays changed.
std::string AutomationServer::HandleLine(std::string_view line) {
    // With the last argument false a syntax error gives a discarded value instead of an exception.
    json request = json::parse(line, nullptr, false);
    if (request.is_discarded()) return Error("malformed JSON").dump();
    if (!request.is_object()) return Error("a command is a JSON object").dump();
    try {
        // Object names or log text may hold bytes that are not UTF-8, on which a default dump
        // throws. They are replaced instead; the dump in the catch block needs this even more, as
        // nothing here would catch its exception.
        return Execute(request).dump(-1, ' ', false, json::error_handler_t::replace);
    } catch (const std::exception& e) {
        return Error(std::string("command failed: ") + e.what()).dump(-1, ' ', false, json::error_handler_t::replace);
    }
}

nlohmann::json AutomationServer::Execute(const json& request) {
    const std::string cmd = StringField(request, "cmd");
    if (cmd.empty()) return Error("missing \"cmd\"");
    if (cmd == "scene") return Scene();
    if (cmd == "load") return Load(request);
    if (cmd == "step") {
        auto it = request.find("frames");
        long frames = 1;
        if (it != request.end()) {
            // Checked before reading, since the JSON library would quietly turn 2.7 into 2.
            if (!it->is_number_integer()) return Error("\"frames\" must be an integer");
            frames = it->get<long>();
        }
        // Zero is allowed: it runs nothing and reports the current frame and times.
        if (frames < 0 || frames > maxFramesPerCommand) return Error("\"frames\" must be 0.." + std::to_string(maxFramesPerCommand));
        return Step(frames);
    }
    if (cmd == "advance") {
        auto it = request.find("seconds");
        if (it == request.end() || !it->is_number()) return Error("\"seconds\" must be a number");
        const double seconds = it->get<double>();
        // Rounds up to whole frames: at 1/60 second a frame, 0.11 seconds is 6.6 frames and runs
        // 7. The small subtraction keeps a quotient less than a millionth above a whole number
        // from costing one more frame.
        const double frames = std::ceil(seconds / frameSeconds_ - 1e-6);
        // Must come before the cast below, as converting an infinite or far too large double to
        // long is undefined.
        if (!std::isfinite(seconds) || seconds < 0 || frames > double(maxFramesPerCommand)) {
            return Error("\"seconds\" out of range");
        }
        return Step(long(frames));
    }
    if (cmd == "find") return Find(request);
    if (cmd == "get") return Get(request);
    if (cmd == "set") return Set(request);
    if (cmd == "click") return Click(request);
    if (cmd == "key") return Key(request);
    if (cmd == "pad") return Pad(request);
    if (cmd == "pointer") return Pointer(request);
    if (cmd == "pref") return Pref(request);
    if (cmd == "drain") return Drain(request);
    if (cmd == "quit") {
        // The reply to this command is still written; the read loop and the line handler see the
        // flag afterwards.
        quit_ = true;
        return {{"ok", true}};
    }
    if (auto it = handlers_.find(cmd); it != handlers_.end()) return it->second(request);
    // The window backend registers the real one.
    if (cmd == "screenshot") return Error("screenshots need a window; this run is headless");
    return Error("unknown command '" + cmd + "'");
}

// Blocks until a quit, the stop check, the end of input, a read error or a failed reply stream.
// Commands run one after another on the calling thread, inside the framer's callback.
void AutomationServer::ServeDescriptor(int fd, std::ostream& out) {
    LineFramer framer;
    char chunk[65536];
    auto stopped = [&] { return quit_ || (stopCheck_ && stopCheck_()); };
    const LineFramer::LineHandler answer = [&](std::string_view line, bool tooLong) {
        // One chunk can hold several lines; those behind a quit are dropped without a reply.
        if (stopped()) return;
        if (tooLong) {
            // An overlong line still gets its reply, so a script that counts replies against
            // commands stays in step. Blank lines get none.
            out << LineTooLong().dump() << '\n';
        } else if (line.find_first_not_of(" \t\r") == std::string_view::npos) {
            return;
        } else {
            out << HandleLine(line) << '\n';
        }
        // A script may wait for this reply before it sends its next command, so it must not sit in
        // the buffer.
        out.flush();
    };
    while (!stopped() && out) {
        pollfd p{fd, POLLIN, 0};
        // The timeout lets the loop look at the stop check about ten times a second while no input
        // arrives; without it, a silent script would hold up a stop.
        const int ready = ::poll(&p, 1, 100);
        // A signal that interrupts the wait is no error: the loop goes round and asks the stop
        // check again.
        if (ready < 0 && errno != EINTR) break;
        if (ready <= 0) continue;
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;   // end of input ends the run
        framer.Feed(std::string_view(chunk, std::size_t(n)), answer);
    }
    // Input can end without a final newline, so the framer gets a last call to hand over what it
    // still holds.
    if (!stopped() && out) framer.Finish(answer);
    // A reader that went away ends the run like a quit; the caller still commits.
    if (!out) Log::Warning("Automation: the reply stream is closed; stopping");
}

nlohmann::json AutomationServer::Step(long frames) {
    const auto started = std::chrono::steady_clock::now();
    // The stop conditions are asked before each frame, so a step can end early and still answer
    // ok; "frame" in the reply shows how far it got.
    for (long i = 0; i < frames && !quit_ && !(stopCheck_ && stopCheck_()); ++i) runFrame_();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return {{"ok", true}, {"frame", Time::frameCount()}, {"time", Time::timeAsDouble()},
            {"unscaledTime", Time::unscaledTimeAsDouble()}, {"wallSeconds", wall}};
}

nlohmann::json AutomationServer::Scene() const {
    SceneInfo info = SceneManager::GetActiveScene();
    return {{"ok", true}, {"name", info.name}, {"buildIndex", info.buildIndex}};
}

nlohmann::json AutomationServer::Load(const json& request) {
    bool accepted = false;
    // "scene" wins when both members are given; "index" is then not looked at.
    if (auto it = request.find("scene"); it != request.end()) {
        if (!it->is_string()) return Error("\"scene\" must be a name");
        accepted = SceneManager::LoadScene(it->get<std::string>());
    } else if (auto idx = request.find("index"); idx != request.end()) {
        if (!idx->is_number_integer()) return Error("\"index\" must be an integer");
        const auto index = idx->get<int64_t>();
        // Without the range check the cast to int could wrap: 4294967296 would become 0 and load
        // the first scene.
        if (index < 0 || index > INT32_MAX) return Error("no scene with build index " + std::to_string(index));
        accepted = SceneManager::LoadScene(int(index));
    } else {
        return Error("give \"scene\" or \"index\"");
    }
    if (!accepted) return Error("no such scene registered");
    // Frames run until the load is through, so the next command meets the new scene. The loop
    // gives up after 1000 frames rather than hang, and runs none without a current manager.
    SceneManager* scenes = SceneManager::Current();
    // A plain load takes effect at the end of the next frame.
    for (int i = 0; i < 1000 && scenes && scenes->loadPending(); ++i) runFrame_();
    // Describes the scene active now, which is still the old one if the loop gave up; a script can
    // tell by the name.
    return Scene();
}

nlohmann::json AutomationServer::Find(const json& request) {
    const std::string path = StringField(request, "path");
    if (path.empty()) return Error("\"path\" must be an object path");
    GameObject* object = Inspector::FindPath(path);
    if (!object) return Error("no object at '" + path + "'");
    json reply = Inspector::Describe(*object);
    // Added last, so it holds even if the description has a member of the same name.
    reply["ok"] = true;
    return reply;
}

nlohmann::json AutomationServer::Get(const json& request) {
    const std::string target = StringField(request, "target");
    if (target.empty()) return Error("\"target\" must be Component.field or path:Component.field");
    Inspector::Result r = Inspector::Get(target);
    if (!r.ok) return Error(r.error);
    return {{"ok", true}, {"value", std::move(r.value)}};
}

nlohmann::json AutomationServer::Set(const json& request) {
    const std::string target = StringField(request, "target");
    if (target.empty()) return Error("\"target\" must be Component.field or path:Component.field");
    auto value = request.find("value");
    if (value == request.end()) return Error("missing \"value\"");
    Inspector::Result r = Inspector::Set(target, *value);
    if (!r.ok) return Error(r.error);
    // The value comes from the Inspector's result, not from the request.
    return {{"ok", true}, {"value", std::move(r.value)}};
}

nlohmann::json AutomationServer::Click(const json& request) {
    const std::string path = StringField(request, "path");
    if (path.empty()) return Error("\"path\" must be an object path");
    GameObject* object = Inspector::FindPath(path);
    if (!object) return Error("no object at '" + path + "'");
    // Tested before the click handler is called, so it applies to whichever handler is set.
    if (!object->activeInHierarchy()) return Error("'" + path + "' is hidden");
    std::string refused = click_(*object);
    if (!refused.empty()) return Error("'" + path + "' can't be clicked: " + refused);
    return {{"ok", true}};
}

nlohmann::json AutomationServer::Key(const json& request) {
    const std::string name = StringField(request, "key");
    auto key = KeyCodeFromName(name);
    if (!key) return Error("unknown key '" + name + "'");
    const std::string state = StringField(request, "state");
    if (state == "down") {
        Input::QueueKey(*key, true);
    } else if (state == "up") {
        Input::QueueKey(*key, false);
    } else if (state == "tap") {
        // Both events are queued before another frame runs, press first.
        Input::QueueKey(*key, true);
        Input::QueueKey(*key, false);
    } else {
        return Error("\"state\" must be down, up or tap");
    }
    return {{"ok", true}};
}

nlohmann::json AutomationServer::Pad(const json& request) {
    static constexpr std::pair<const char*, GamepadButton> names[] = {
        {"A", GamepadButton::A}, {"B", GamepadButton::B}, {"X", GamepadButton::X}, {"Y", GamepadButton::Y},
        {"Back", GamepadButton::Back}, {"Start", GamepadButton::Start},
        {"LeftShoulder", GamepadButton::LeftShoulder}, {"RightShoulder", GamepadButton::RightShoulder},
        {"DpadUp", GamepadButton::DpadUp}, {"DpadDown", GamepadButton::DpadDown},
        {"DpadLeft", GamepadButton::DpadLeft}, {"DpadRight", GamepadButton::DpadRight}};
    const std::string name = StringField(request, "button");
    const auto* found = std::find_if(std::begin(names), std::end(names), [&](const auto& n) { return name == n.first; });
    if (found == std::end(names)) return Error("unknown pad button '" + name + "'");
    const std::string state = StringField(request, "state");
    // Checked before anything is queued, so a bad state does not leave a pad plugged in by a
    // failed command.
    if (state != "down" && state != "up" && state != "tap") return Error("\"state\" must be down, up or tap");
    // A script's pad is plugged in by its first press.
    if (!Input::gamepadConnected()) Input::QueueGamepadConnected(true);
    // A tap passes both conditions and queues press, then release.
    if (state != "up") Input::QueueGamepadButton(found->second, true);
    if (state != "down") Input::QueueGamepadButton(found->second, false);
    return {{"ok", true}};
}

nlohmann::json AutomationServer::Pointer(const json& request) {
    auto x = request.find("x");
    auto y = request.find("y");
    if (x == request.end() || y == request.end() || !x->is_number() || !y->is_number()) {
        return Error("\"x\" and \"y\" must be numbers");
    }
    if (!FitsFloat(*x) || !FitsFloat(*y)) return Error("\"x\" and \"y\" must be finite");
    const Vector2 position(x->get<float>(), y->get<float>());
    int button = 0;
    if (auto b = request.find("button"); b != request.end()) {
        // The button may be left out and is then 0. It is checked for "move" too, although a move
        // does not use it.
        if (!b->is_number_integer() || b->get<int64_t>() < 0 || b->get<int64_t>() > 2) return Error("\"button\" must be 0, 1 or 2");
        button = b->get<int>();
    }
    const std::string state = StringField(request, "state");
    if (state == "down") {
        Input::QueuePointerButton(button, true, position);
    } else if (state == "up") {
        Input::QueuePointerButton(button, false, position);
    } else if (state == "move") {
        Input::QueuePointerMove(position);
    } else {
        return Error("\"state\" must be down, move or up");
    }
    return {{"ok", true}};
}

nlohmann::json AutomationServer::Pref(const json& request) {
    const std::string op = StringField(request, "op");
    const std::string key = StringField(request, "key");
    // This and "deleteAll" concern the whole store, so they are answered before a key is demanded.
    if (op == "keys") return {{"ok", true}, {"keys", Prefs::Keys()}};
    if (op == "deleteAll") {
        Prefs::DeleteAll();
        return {{"ok", true}};
    }
    if (key.empty()) return Error("\"key\" must be a non-empty string");
    if (op == "has") return {{"ok", true}, {"value", Prefs::HasKey(key)}};
    if (op == "delete") {
        Prefs::DeleteKey(key);
        return {{"ok", true}};
    }
    std::string type = StringField(request, "type");
    if (op == "get") {
        if (type.empty()) {
            auto stored = Prefs::TypeOf(key);
            // Without a "type" the stored one is used. A key that is not there reads as int, and
            // "exists" false tells that value from a stored one.
            type = !stored ? "int" : *stored == PrefType::Float ? "float" : *stored == PrefType::String ? "string" : "int";
        }
        json reply = {{"ok", true}, {"exists", Prefs::HasKey(key)}, {"type", type}};
        if (type == "int") reply["value"] = Prefs::GetInt(key);
        else if (type == "float") reply["value"] = Prefs::GetFloat(key);
        else if (type == "string") reply["value"] = Prefs::GetString(key);
        else return Error("\"type\" must be int, float or string");
        return reply;
    }
    if (op == "set") {
        auto value = request.find("value");
        if (value == request.end()) return Error("missing \"value\"");
        if (type == "int") {
            // Checked at 64 bits before narrowing: 3000000000 is refused here instead of being
            // stored as a negative number.
            if (!value->is_number_integer() || value->get<int64_t>() < INT32_MIN || value->get<int64_t>() > INT32_MAX) {
                return Error("an int value must be a 32-bit integer");
            }
            Prefs::SetInt(key, value->get<int>());
        } else if (type == "float") {
            if (!FitsFloat(*value)) return Error("a float value must be a number within float range");
            Prefs::SetFloat(key, value->get<float>());
        } else if (type == "string") {
            if (!value->is_string()) return Error("a string value must be a string");
            Prefs::SetString(key, value->get<std::string>());
        } else {
            return Error("\"type\" must be int, float or string");
        }
        // Under Application, writes reach the file with the commit at the end of the next frame or
        // at shutdown.
        return {{"ok", true}};
    }
    return Error("\"op\" must be get, set, has, delete, keys or deleteAll");
}

nlohmann::json AutomationServer::Drain(const json& request) {
    const std::string what = StringField(request, "what");
    // The log is kept by Log, not as a Recorder channel, so it is handled apart and put by hand at
    // the head of the list of known kinds below.
    if (what == "log") {
        json entries = json::array();
        for (const LogEntry& e : Log::Drain()) entries.push_back({{"level", LogLevelName(e.level)}, {"text", e.text}});
        return {{"ok", true}, {"entries", std::move(entries)}};
    }
    if (!Recorder::Known(what)) {
        std::string known = "log";
        for (const std::string& c : Recorder::Channels()) known += ", " + c;
        return Error("unknown drain kind '" + what + "' (known: " + known + ")");
    }
    return {{"ok", true}, {"entries", Recorder::Drain(what)}};
}

} // namespace rs
