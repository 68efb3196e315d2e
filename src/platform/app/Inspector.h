#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace rs {

class Object;
class GameObject;

// Reads and writes component fields by their game names for tools: "GameManager.timeLeft",
// "GameManager.timerText.text", "Canvas/HUD/Timer:Text.text". References read as the path of
// the object they name, and a path can go on through them.
class Inspector {
public:
    struct Result {
        bool ok = false;
        nlohmann::json value;
        std::string error;
    };

    static Result Get(std::string_view target);
    static Result Set(std::string_view target, const nlohmann::json& value);

    // An object (active or not) by its path from a root: "Canvas/HUD/Timer".
    static GameObject* FindPath(std::string_view path);
    // The path of a game object, or of a component's object; null for nothing.
    static nlohmann::json PathOf(const Object* object);
    // What `find` answers for an object.
    static nlohmann::json Describe(GameObject& object);
};

} // namespace rs
