/*
 * Reads, writes and describes live objects by text path. Resolve turns a target into a starting
 * object and a list of field names, then WalkObject and PathWalker call each other to follow those
 * names through structs, lists, references and components. At the last name they run the Operation
 * that Get or Set supplied, and its Result travels back up unchanged. Values leave as JSON through
 * AccessToJson and come in through FromJson. Nothing is cached: each call searches the current
 * World again.
 */
#include "platform/app/Inspector.h"

#include <cmath>
#include <limits>
#include <span>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace rs {

namespace {

using json = nlohmann::json;
using Segments = std::span<const std::string>;

// Empty pieces are kept: "a..b" gives "a", "" and "b", and empty text gives one empty string. The
// result therefore has at least one element, which lets Resolve call front() unchecked, and
// doubled dots stay visible to its empty-name check.
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        out.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return out;
}

// Handles single values; structs and lists are taken apart by AccessToJson before they get here.
// The last branch serves object links, which become a path string, or null when they point
// nowhere.
json ToJson(const FieldValue& value) {
    return std::visit(
        [](const auto& v) -> json {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) return nullptr;
            else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int64_t> || std::is_same_v<T, double> ||
                               std::is_same_v<T, std::string>) return v;
            else if constexpr (std::is_same_v<T, Vector2>) return json::array({v.x, v.y});
            else if constexpr (std::is_same_v<T, Vector3>) return json::array({v.x, v.y, v.z});
            else if constexpr (std::is_same_v<T, Vector4> || std::is_same_v<T, Quaternion>) return json::array({v.x, v.y, v.z, v.w});
            else if constexpr (std::is_same_v<T, Color>) return json::array({v.r, v.g, v.b, v.a});
            else return Inspector::PathOf(v.object);
        },
        value);
}

json AccessToJson(FieldAccess& access, int depth);

// Gathers visited fields into a JSON container the caller owns. With asArray the names are dropped
// and visiting order is kept; otherwise a repeated name overwrites the earlier value.
class CollectVisitor final : public FieldVisitor {
public:
    CollectVisitor(json& out, int depth, bool asArray) : out_(out), depth_(depth), asArray_(asArray) {}
    void Visit(std::string_view name, FieldAccess& field) override {
        json value = AccessToJson(field, depth_);
        if (asArray_) out_.push_back(std::move(value));
        else out_[std::string(name)] = std::move(value);
    }

private:
    json& out_;
    int depth_;
    bool asArray_;
};

// Depth counts the containers already entered. Get and Set start at 0 and each level adds one, so
// a struct or list at depth 9 prints as "..." while a plain value at that depth still prints in
// full.
json AccessToJson(FieldAccess& access, int depth) {
    if (access.kind() == FieldKind::List || access.kind() == FieldKind::Struct) {
        // Values nest only through structs and lists (references print as paths), but a deep
        // enough chain is still cut rather than followed.
        if (depth > 8) return "...";
        const bool list = access.kind() == FieldKind::List;
        json out = list ? json::array() : json::object();
        CollectVisitor collect(out, depth + 1, list);
        access.VisitChildren(collect);
        return out;
    }
    return ToJson(access.Get());
}

// Engine fields are floats: a number past float range would land as infinity.
bool FitsFloat(const json& j) {
    // The type test must come first, since get<double> throws on a string or an array.
    return j.is_number() && std::fabs(j.get<double>()) <= double(std::numeric_limits<float>::max());
}

// Accepts [1, 2] or {"x": 1, "y": 2} for a two-part value. An array must have exactly `count`
// entries, while an object may carry extra keys. `keys` needs one letter per entry and `out` room
// for `count` floats; on false, `out` may be partly filled, so callers drop it.
bool Numbers(const json& j, std::size_t count, const char* keys, float* out) {
    if (j.is_array()) {
        if (j.size() != count) return false;
        for (std::size_t i = 0; i < count; ++i) {
            if (!FitsFloat(j[i])) return false;
            out[i] = j[i].get<float>();
        }
        return true;
    }
    if (j.is_object()) {
        for (std::size_t i = 0; i < count; ++i) {
            auto it = j.find(std::string(1, keys[i]));
            if (it == j.end() || !FitsFloat(*it)) return false;
            out[i] = it->get<float>();
        }
        return true;
    }
    return false;
}

// Turns a JSON value into what a field of `kind` takes; an error text when it can't.
std::string FromJson(const json& j, FieldKind kind, FieldValue& out) {
    float n[4] = {};
    switch (kind) {
    case FieldKind::Bool:
        if (!j.is_boolean()) return "expected true or false";
        out = j.get<bool>();
        return {};
    case FieldKind::Int:
        // is_number_integer is also true for unsigned values, so this has to run before it.
        // Otherwise 9223372036854775808, one past INT64_MAX, would wrap to a negative number.
        if (j.is_number_unsigned() && j.get<uint64_t>() > uint64_t(INT64_MAX)) return "integer out of range";
        if (j.is_number_integer()) {
            out = j.get<int64_t>();
        } else if (j.is_number_float()) {
            // Past the int64 range, the integral check further down would convert out of range.
            const double d = j.get<double>();
            // The upper bound is exclusive because 2^63 is one more than INT64_MAX, while -2^63
            // itself fits. Writing the test negated also turns NaN away.
            if (!(d >= -0x1p63 && d < 0x1p63)) return "integer out of range";
            // Kept as a double, so 2.5 passes this point and the field's own Set has the final
            // word.
            out = d;
        } else {
            return "expected an integer";
        }
        return {};
    case FieldKind::Float:
        if (!j.is_number()) return "expected a number";
        if (!FitsFloat(j)) return "number out of range";
        out = j.get<double>();
        return {};
    case FieldKind::String:
        if (!j.is_string()) return "expected a string";
        out = j.get<std::string>();
        return {};
    case FieldKind::Vector2:
        if (!Numbers(j, 2, "xy", n)) return "expected [x, y]";
        out = Vector2(n[0], n[1]);
        return {};
    case FieldKind::Vector3:
        if (!Numbers(j, 3, "xyz", n)) return "expected [x, y, z]";
        out = Vector3(n[0], n[1], n[2]);
        return {};
    case FieldKind::Vector4:
        if (!Numbers(j, 4, "xyzw", n)) return "expected [x, y, z, w]";
        out = Vector4(n[0], n[1], n[2], n[3]);
        return {};
    case FieldKind::Quaternion:
        if (!Numbers(j, 4, "xyzw", n)) return "expected [x, y, z, w]";
        out = Quaternion(n[0], n[1], n[2], n[3]);
        return {};
    case FieldKind::Color:
        if (!Numbers(j, 4, "rgba", n)) return "expected [r, g, b, a]";
        out = Color(n[0], n[1], n[2], n[3]);
        return {};
    case FieldKind::Reference: {
        if (j.is_null()) {
            out = ObjectLink{};
            return {};
        }
        if (!j.is_string()) return "expected an object path or null";
        // The path is looked up now, so the object must already exist, though it may be inactive.
        // The link carries the game object itself; its type is not compared with the field's here.
        GameObject* target = Inspector::FindPath(j.get<std::string>());
        if (!target) return "no object at '" + j.get<std::string>() + "'";
        out = ObjectLink{target};
        return {};
    }
    case FieldKind::List:
    case FieldKind::Struct: return "set the elements one by one";
    }
    return "unsupported field";
}

using Operation = std::function<Inspector::Result(FieldAccess&)>;

// Declared ahead because PathWalker crosses into another object whenever a path goes through a
// reference.
Inspector::Result WalkObject(Object* object, Segments segments, const Operation& op, const std::string& where);

// Matches one path segment among the fields of one container, and starts another walker or
// WalkObject for the rest. It keeps only a view of the segments and a reference to the operation,
// so both must outlive the walk.
class PathWalker final : public FieldVisitor {
public:
    PathWalker(Segments segments, const Operation& op, std::string where)
        : segments_(segments), op_(op), where_(std::move(where)) {}

    void Visit(std::string_view name, FieldAccess& field) override {
        if (found || name != segments_.front()) return;
        // Set as soon as the name matches, even if the rest of the path fails. WalkObject then
        // returns this error instead of trying the same name on the game object or its components.
        found = true;
        const std::string here = where_ + "." + std::string(name);
        // Last segment: the operation runs here, while the owner is still being visited, because
        // the FieldAccess is handed out only for this call.
        if (segments_.size() == 1) {
            result = op_(field);
            return;
        }
        switch (field.kind()) {
        case FieldKind::Reference: {
            Object* target = std::get<ObjectLink>(field.Get()).object;
            if (!target) {
                result.error = here + " is null";
                return;
            }
            // One segment is used up per reference, so objects that refer to each other cannot
            // make the walk endless.
            result = WalkObject(target, segments_.subspan(1), op_, here);
            return;
        }
        case FieldKind::List:
        case FieldKind::Struct: {
            PathWalker inner(segments_.subspan(1), op_, here);
            field.VisitChildren(inner);
            if (!inner.found) {
                // segments_[1] exists here, because a path of one segment has already returned
                // above.
                inner.result.error = here + " has no element or field '" + segments_[1] + "'";
            }
            result = std::move(inner.result);
            return;
        }
        default: result.error = here + " is a value and has no field '" + segments_[1] + "'";
        }
    }

    bool found = false;
    Inspector::Result result;

private:
    Segments segments_;
    const Operation& op_;
    std::string where_;
};

// Needs at least one segment. Names are tried in a fixed order: a component's own fields, then its
// game object's fields, then component type names on that object. An earlier match hides a later
// one.
Inspector::Result WalkObject(Object* object, Segments segments, const Operation& op, const std::string& where) {
    Inspector::Result missing;
    if (auto* component = dynamic_cast<Component*>(object)) {
        PathWalker walker(segments, op, where);
        component->Reflect(walker);
        if (walker.found) return std::move(walker.result);
        // A component stands for its object too: "timerText.activeSelf", "timerText.Image.fill".
        return WalkObject(component->gameObject(), segments, op, where);
    }
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        PathWalker walker(segments, op, where);
        go->Reflect(walker);
        if (walker.found) return std::move(walker.result);
        for (const auto& c : go->components()) {
            // The first component of the type settles the outcome, so a second one of the same
            // type cannot be reached by name. Past this point only its own fields are tried, with
            // no fallback to the object.
            if (c->TypeName() != segments.front()) continue;
            const std::string here = where + "." + segments.front();
            if (segments.size() == 1) {
                missing.error = here + " is a component; name one of its fields";
                return missing;
            }
            PathWalker inner(segments.subspan(1), op, here);
            c->Reflect(inner);
            if (inner.found) return std::move(inner.result);
            missing.error = here + " has no field '" + segments[1] + "'";
            return missing;
        }
        missing.error = where + " has no field or component '" + segments.front() + "'";
        return missing;
    }
    missing.error = where + " is not an object";
    return missing;
}

// Finds the first component of a type on an active object, or else the first on an inactive one.
// Objects waiting to be destroyed are skipped. Returns null without a world or a match.
Component* FirstOfType(std::string_view typeName) {
    World* world = World::Current();
    if (!world) return nullptr;
    Component* active = nullptr;
    Component* inactive = nullptr;
    world->ForEachObject([&](GameObject& o) {
        // The visit has no early exit, so after an active match the remaining objects fall through
        // here.
        if (active || o.destroyRequested()) return;
        for (const auto& c : o.components()) {
            if (c->TypeName() != typeName) continue;
            if (o.activeInHierarchy()) active = c.get();
            else if (!inactive) inactive = c.get();
            break;
        }
    });
    return active ? active : inactive;
}

// Takes two forms. "Canvas/HUD/Timer:Text.text" finds the object by path and leaves the segments
// Text and text. "GameManager.timeLeft" finds a component by type and leaves timeLeft. Either way
// the operation runs at most once, and before this returns.
Inspector::Result Resolve(std::string_view target, const Operation& op) {
    Inspector::Result result;
    if (target.empty()) {
        result.error = "empty target";
        return result;
    }
    Object* root = nullptr;
    std::vector<std::string> segments;
    std::string where;
    if (auto colon = target.find(':'); colon != std::string_view::npos) {
        const std::string path(target.substr(0, colon));
        root = Inspector::FindPath(path);
        if (!root) {
            result.error = "no object at '" + path + "'";
            return result;
        }
        segments = Split(target.substr(colon + 1), '.');
        where = path;
    } else {
        segments = Split(target, '.');
        root = FirstOfType(segments.front());
        if (!root) {
            result.error = "no live " + segments.front() + " in the scene";
            return result;
        }
        where = segments.front();
        // The type name has done its job in finding the root. For a bare "GameManager" this leaves
        // nothing, which the next check reports.
        segments.erase(segments.begin());
    }
    if (segments.empty() || segments.front().empty()) {
        result.error = "name a field after '" + where + "'";
        return result;
    }
    // Catches gaps further along, such as "GameManager.a..b", before any object is walked.
    for (const std::string& s : segments) {
        if (s.empty()) {
            result.error = "empty field name in '" + std::string(target) + "'";
            return result;
        }
    }
    return WalkObject(root, segments, op, where);
}

} // namespace

Inspector::Result Inspector::Get(std::string_view target) {
    return Resolve(target, [](FieldAccess& field) {
        Result r;
        r.ok = true;
        r.value = AccessToJson(field, 0);
        return r;
    });
}

// Checks run from cheapest to last: writable, then convertible, then accepted by the field itself.
// A value that fails conversion never reaches the field.
Inspector::Result Inspector::Set(std::string_view target, const nlohmann::json& value) {
    return Resolve(target, [&](FieldAccess& field) {
        Result r;
        if (!field.writable()) {
            r.error = std::string(target) + " is read-only";
            return r;
        }
        FieldValue converted;
        std::string error = FromJson(value, field.kind(), converted);
        if (error.empty()) error = field.Set(converted);
        if (!error.empty()) {
            r.error = std::string(target) + ": " + error;
            return r;
        }
        r.ok = true;
        // Read back from the field rather than echoed, so the caller sees what it holds after the
        // write.
        r.value = AccessToJson(field, 0);
        return r;
    });
}

// The part before the first slash must equal the name of a parentless object; the rest goes to
// Transform::Find. Null for an empty path or when there is no world.
GameObject* Inspector::FindPath(std::string_view path) {
    World* world = World::Current();
    if (!world || path.empty()) return nullptr;
    const auto slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    GameObject* found = nullptr;
    world->ForEachObject([&](GameObject& o) {
        // Several roots may share a name. One that lacks the requested child leaves `found` null,
        // so the next root of that name gets its turn.
        if (found || o.destroyRequested() || o.transform()->parent() || o.name() != rootName) return;
        if (slash == std::string_view::npos) {
            found = &o;
        } else if (Transform* t = o.transform()->Find(path.substr(slash + 1))) {
            found = t->gameObject();
        }
    });
    return found;
}

nlohmann::json Inspector::PathOf(const Object* object) {
    if (!object) return nullptr;
    if (auto* go = dynamic_cast<const GameObject*>(object)) return go->Path();
    if (auto* c = dynamic_cast<const Component*>(object)) return c->gameObject()->Path();
    return nullptr;
}

// Builds a snapshot of one object: children appear by name only and are not descended into.
nlohmann::json Inspector::Describe(GameObject& object) {
    json out;
    out["name"] = object.name();
    out["path"] = object.Path();
    out["active"] = object.activeInHierarchy();
    out["activeSelf"] = object.activeSelf();
    out["tag"] = object.tag();
    json components = json::array();
    json state = json::object();
    // All components write into this one object, so when two report the same state name the later
    // component's value remains.
    CollectVisitor collectState(state, 0, false);
    for (const auto& c : object.components()) {
        components.push_back(std::string(c->TypeName()));
        c->ReflectState(collectState);
    }
    out["components"] = std::move(components);
    json children = json::array();
    for (Transform* child : object.transform()->children()) children.push_back(child->name());
    out["children"] = std::move(children);
    const Transform& t = *object.transform();
    out["position"] = ToJson(t.position());
    out["localPosition"] = ToJson(t.localPosition());
    out["eulerAngles"] = ToJson(t.eulerAngles());
    out["localScale"] = ToJson(t.localScale());
    out["state"] = std::move(state);
    return out;
}

} // namespace rs
