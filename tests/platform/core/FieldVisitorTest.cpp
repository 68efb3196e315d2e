/*
 * Checks that objects can be listed, read and written field by field through a FieldVisitor. An
 * object's Reflect offers its fields by name, and the visitor acts on the FieldAccess it is
 * handed. Get and Set wrap a PathVisitor that descends into lists and structs along a
 * slash-separated path, and Set returns an error text that is empty on success. Show turns values
 * into text with their type, so a comparison catches a wrong type as well as a wrong value. The
 * tests cover plain fields first, then references and the engine's own objects.
 */
#include <cmath>
#include <limits>
#include <optional>
#include <sstream>
#include <variant>

#include "EngineTestSupport.h"
#include "platform/core/FieldVisitor.h"

namespace rs::test {
namespace {

// The gap makes Snow 6 rather than 2, so a write of 6 shows that the underlying number is used and
// not a position in the list.
enum class Weather { Sunny, Rain = 5, Snow };

// A plain struct with its own Reflect. Its fields are reached one at a time through VisitChildren,
// as in "tuning/grip".
struct Tuning {
    float grip = 1.0f;
    int gears = 5;
    void Reflect(FieldVisitor& v) {
        v.Field("grip", grip);
        v.Field("gears", gears);
    }
};

// Has no content of its own; it gives the typed reference in Inspected a component type to look
// for.
class Target : public Behaviour {};

// Carries a field for each case the tests need, with narrow, unsigned and 64-bit integers for the
// range checks. The order in Reflect matters, because the listing test compares by position.
class Inspected : public Behaviour {
public:
    int laps = 3;
    float speed = 1.5f;
    bool nitro = false;
    std::string driver = "Ann";
    Vector3 spawn{1, 2, 3};
    Weather weather = Weather::Sunny;
    Ref<GameObject> follow;
    Ref<Target> target;
    std::vector<int> splits{10, 20, 30};
    Tuning tuning;
    int8_t small = 0;
    uint16_t count = 0;
    int64_t big = 0;

    void Reflect(FieldVisitor& v) override {
        // The base adds gameObject and enabled ahead of the fields below. Without this call the
        // listing would lose its first two entries.
        Behaviour::Reflect(v);
        v.Field("laps", laps);
        v.Field("speed", speed);
        v.Field("nitro", nitro);
        v.Field("driver", driver);
        v.Field("spawn", spawn);
        v.Field("weather", weather);
        v.Field("follow", follow);
        v.Field("target", target);
        v.Field("splits", splits);
        v.Field("tuning", tuning);
        v.Field("small", small);
        v.Field("count", count);
        v.Field("big", big);
        // The same laps variable under a second name: it can be read there, but a write through
        // that name is refused.
        v.ReadOnly("lapCount", laps);
    }
};

// Walks a path such as "tuning/grip" or "splits/1" and hands the field to `use`.
class PathVisitor : public FieldVisitor {
public:
    // Keeps a view of the path, not a copy, so the text must outlive the visitor.
    PathVisitor(std::string_view path, std::function<void(FieldAccess&)> use) : path_(path), use_(std::move(use)) {}
    void Visit(std::string_view name, FieldAccess& field) override {
        const auto slash = path_.find('/');
        // Without a slash, substr takes the whole path, so this one comparison serves both the
        // inner steps and the last.
        if (name != path_.substr(0, slash)) return;
        if (slash == std::string_view::npos) {
            use_(field);
            found = true;
        } else {
            // For "tuning/grip" the outer visitor matches "tuning" and the inner one looks for
            // "grip" among its children. List elements go the same way, with the index as their
            // name.
            PathVisitor inner(path_.substr(slash + 1), use_);
            field.VisitChildren(inner);
            // An index past the end, such as "splits/3" on three elements, matches no child, so
            // `use` is never called and the caller keeps its starting result.
            found = found || inner.found;
        }
    }
    bool found = false;

private:
    std::string_view path_;
    std::function<void(FieldAccess&)> use_;
};

struct Listed {
    std::string name;
    FieldKind kind;
    bool writable;
};
class ListVisitor : public FieldVisitor {
public:
    void Visit(std::string_view name, FieldAccess& field) override {
        // The name is copied and the kind and access are read during the visit, so nothing in the
        // list refers back to the field.
        fields.push_back({std::string(name), field.kind(), field.writable()});
    }
    std::vector<Listed> fields;
};

// Stays empty when the path matches no field, which Show prints as "<missing>".
template <class C> std::optional<FieldValue> Get(C& c, std::string_view path) {
    std::optional<FieldValue> out;
    PathVisitor v(path, [&](FieldAccess& f) { out = f.Get(); });
    c.Reflect(v);
    return out;
}
template <class C> std::string Set(C& c, std::string_view path, const FieldValue& value) {
    // This text survives only if the path matches nothing; otherwise the field's own answer
    // replaces it, empty when the write succeeded.
    std::string error = "no such field";
    PathVisitor v(path, [&](FieldAccess& f) { error = f.Set(value); });
    c.Reflect(v);
    return error;
}

// Values as text, so that cases compare (and print) plainly.
std::string Show(const std::optional<FieldValue>& value) {
    if (!value) return "<missing>";
    std::ostringstream out;
    std::visit(
        [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            // The type prefix keeps int 4 and number 4 apart. Links print as addresses, so two of
            // them compare equal only for the same object.
            if constexpr (std::is_same_v<V, std::monostate>) out << "none";
            else if constexpr (std::is_same_v<V, bool>) out << "bool " << v;
            else if constexpr (std::is_same_v<V, int64_t>) out << "int " << v;
            else if constexpr (std::is_same_v<V, double>) out << "number " << v;
            else if constexpr (std::is_same_v<V, std::string>) out << "text " << v;
            else if constexpr (std::is_same_v<V, ObjectLink>) out << "link " << static_cast<const void*>(v.object);
            else out << "value " << v;
        },
        *value);
    return out.str();
}
std::string Show(const FieldValue& value) { return Show(std::optional<FieldValue>(value)); }

class Fields : public EngineTest {
protected:
    Inspected* MakeInspected() { return GameObject::Create("Car")->AddComponent<Inspected>(); }
};

TEST_F(Fields, ReflectListsEveryFieldWithItsKind) {
    Inspected* c = MakeInspected();
    ListVisitor list;
    c->Reflect(list);
    struct Expected {
        const char* name;
        FieldKind kind;
        bool writable;
    };
    // An enum is listed as an integer. The list and the struct aren't writable as a whole, only
    // through their elements.
    const Expected expected[] = {
        {"gameObject", FieldKind::Reference, false}, {"enabled", FieldKind::Bool, true},
        {"laps", FieldKind::Int, true},              {"speed", FieldKind::Float, true},
        {"nitro", FieldKind::Bool, true},            {"driver", FieldKind::String, true},
        {"spawn", FieldKind::Vector3, true},         {"weather", FieldKind::Int, true},
        {"follow", FieldKind::Reference, true},      {"target", FieldKind::Reference, true},
        {"splits", FieldKind::List, false},          {"tuning", FieldKind::Struct, false},
        {"small", FieldKind::Int, true},             {"count", FieldKind::Int, true},
        {"big", FieldKind::Int, true},               {"lapCount", FieldKind::Int, false},
    };
    // This must stop the test on a mismatch, because the loop below indexes `expected` by the
    // length of the listed fields.
    ASSERT_EQ(list.fields.size(), std::size(expected));
    for (std::size_t i = 0; i < list.fields.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(list.fields[i].name, expected[i].name);
        EXPECT_EQ(list.fields[i].kind, expected[i].kind);
        EXPECT_EQ(list.fields[i].writable, expected[i].writable);
    }
    std::size_t splitCount = 0;
    PathVisitor splits("splits", [&](FieldAccess& f) { splitCount = f.Count(); });
    c->Reflect(splits);
    EXPECT_EQ(splitCount, 3u);
}

TEST_F(Fields, ValuesGoInAndComeBackOut) {
    struct Case {
        const char* path;
        FieldValue in;
        FieldValue out;
    };
    // Integers of each width come back as int64_t and floats as double, whichever of the two was
    // written. The double -2^63 is exact and is the lowest int64_t, so it is accepted.
    const Case cases[] = {
        {"laps", int64_t(7), int64_t(7)},
        {"laps", 4.0, int64_t(4)},   // a whole number written as a double
        {"laps", int64_t(std::numeric_limits<int>::min()), int64_t(std::numeric_limits<int>::min())},
        {"speed", 2.5, 2.5},
        {"speed", int64_t(3), 3.0},
        {"nitro", true, true},
        {"driver", std::string("Bob"), std::string("Bob")},
        {"spawn", Vector3(4, 5, 6), Vector3(4, 5, 6)},
        {"weather", int64_t(6), int64_t(6)},
        {"splits/1", int64_t(99), int64_t(99)},
        {"tuning/grip", 0.25, 0.25},
        {"tuning/gears", int64_t(6), int64_t(6)},
        {"small", int64_t(-128), int64_t(-128)},
        {"count", int64_t(65535), int64_t(65535)},
        {"big", int64_t(std::numeric_limits<int64_t>::max()), int64_t(std::numeric_limits<int64_t>::max())},
        {"big", -9223372036854775808.0, int64_t(std::numeric_limits<int64_t>::min())},
        {"enabled", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // A new object for each case, so that no case sees a value written by an earlier one.
        Inspected* target = MakeInspected();
        EXPECT_EQ(Set(*target, c.path, c.in), "");
        EXPECT_EQ(Show(Get(*target, c.path)), Show(c.out));
    }
    // The loop reads back through the same visitor, so a shared mistake could cancel out. These
    // checks look at the members directly.
    Inspected* c = MakeInspected();
    Set(*c, "weather", int64_t(6));
    Set(*c, "splits/2", int64_t(-1));
    Set(*c, "enabled", false);
    EXPECT_EQ(c->weather, Weather::Snow);
    EXPECT_EQ(c->splits, (std::vector<int>{10, 20, -1}));
    EXPECT_FALSE(c->enabled()) << "a property goes through the setter";
    // A write past the end doesn't grow the list.
    EXPECT_EQ(Set(*c, "splits/3", int64_t(1)), "no such field");
    EXPECT_EQ(Set(*c, "missing", int64_t(1)), "no such field");
}

TEST_F(Fields, BadValuesAreRefusedAndLeaveTheFieldAlone) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* path;
        FieldValue in;
        const char* error;
    };
    // Two integer errors are told apart. A value that is no whole int64_t, such as 2.5 or 1e30,
    // gives "expected an integer"; one that is but doesn't fit the field, such as 128 for int8_t,
    // gives "integer out of range". Booleans and integers don't stand in for each other.
    const Case cases[] = {
        {"laps", std::string("7"), "expected an integer"},
        {"laps", 2.5, "expected an integer"},
        {"laps", true, "expected an integer"},
        {"laps", 1e30, "expected an integer"},
        {"laps", nan, "expected an integer"},
        {"laps", inf, "expected an integer"},
        {"laps", int64_t(std::numeric_limits<int>::max()) + 1, "integer out of range"},
        {"laps", int64_t(std::numeric_limits<int64_t>::min()), "integer out of range"},
        {"small", int64_t(128), "integer out of range"},
        {"count", int64_t(-1), "integer out of range"},
        {"count", int64_t(70000), "integer out of range"},
        {"big", 9223372036854775808.0, "expected an integer"},   // 2^63 is past the top
        {"big", -1e19, "expected an integer"},
        {"weather", std::string("Rain"), "expected an integer"},
        {"splits/0", 0.5, "expected an integer"},
        {"tuning/gears", std::string("six"), "expected an integer"},
        {"nitro", int64_t(1), "expected true or false"},
        {"speed", std::string("fast"), "expected a number"},
        {"speed", nan, "expected a finite number"},
        {"speed", inf, "expected a finite number"},
        {"speed", 1e300, "number out of range"},
        {"spawn", int64_t(1), "value has the wrong type"},
        {"driver", int64_t(1), "value has the wrong type"},
        {"lapCount", int64_t(1), "field is read-only"},
        {"gameObject", ObjectLink{}, "field is read-only"},
        {"splits", int64_t(1), "set the elements of a list one by one"},
        {"tuning", int64_t(1), "set the fields of a struct one by one"},
        {"follow", int64_t(1), "expected an object path or null"},
        {"enabled", int64_t(0), "expected true or false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Inspected* target = MakeInspected();
        // Read before the write, so the last check shows that a refused value left the old one in
        // place.
        const std::optional<FieldValue> before = Get(*target, c.path);
        EXPECT_EQ(Set(*target, c.path, c.in), c.error);
        EXPECT_EQ(Show(Get(*target, c.path)), Show(before));
    }
}

TEST_F(Fields, ReferencesResolveToTheFieldsType) {
    Inspected* c = MakeInspected();
    GameObject* carrier = GameObject::Create("Carrier");
    Target* t = carrier->AddComponent<Target>();
    GameObject* bare = GameObject::Create("Bare");

    struct Case {
        const char* name;
        const char* path;
        Object* given;
        const char* error;
        // What the field holds afterwards; for a refused link this is the earlier value.
        Object* stored;
    };
    const Case cases[] = {
        {"object into object ref", "follow", bare, "", bare},
        {"component into object ref: its object", "follow", t, "", carrier},
        {"object carrying the component", "target", carrier, "", t},
        {"the component itself", "target", t, "", t},
        {"a sibling component: its object's match", "target", carrier->transform(), "", t},
        {"object without the component", "target", bare, "object has no component of the field's type", t},
        {"null clears", "target", nullptr, "", nullptr},
    };
    // All cases share one object and run in order. The refused "bare" expects t because the case
    // before it stored t.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(Set(*c, k.path, ObjectLink{k.given}), k.error);
        const std::optional<FieldValue> now = Get(*c, k.path);
        // Checked first because std::get throws on another alternative, and an empty optional must
        // not be dereferenced.
        ASSERT_TRUE(now && std::holds_alternative<ObjectLink>(*now));
        EXPECT_EQ(std::get<ObjectLink>(*now).object, k.stored);
    }

    // A reference to a destroyed object reads as null.
    Set(*c, "target", ObjectLink{carrier});
    Destroy(carrier);
    // Destroy takes effect at the end of the frame, so the reference is read only after one has
    // run.
    Frames(1);
    EXPECT_EQ(std::get<ObjectLink>(*Get(*c, "target")).object, nullptr);
    EXPECT_EQ(std::get<ObjectLink>(*Get(*c, "gameObject")).object, c->gameObject());
}

TEST_F(Fields, EngineObjectsExposeTheirState) {
    Probe* p = MakeProbe("Lamp");
    GameObject& o = *p->gameObject();
    // Drops the hooks recorded while the probe was created, leaving only what the writes below
    // cause.
    TakeTrace();
    EXPECT_EQ(Set(o, "name", std::string("Lantern")), "");
    EXPECT_EQ(o.name(), "Lantern");
    EXPECT_EQ(Set(o, "activeSelf", false), "");
    // The prefix is still "Lamp": the probe's label is its own field and doesn't follow the
    // object's new name.
    EXPECT_EQ(TakeTrace(), (std::vector<std::string>{"Lamp.OnDisable"})) << "goes through SetActive";
    EXPECT_EQ(Show(Get(o, "activeInHierarchy")), "bool 0");
    EXPECT_EQ(Set(o, "activeInHierarchy", true), "field is read-only");
    EXPECT_EQ(Set(o, "layer", int64_t(5)), "");
    EXPECT_EQ(o.layer(), 5);

    Transform* parent = GameObject::Create("parent")->transform();
    parent->SetPosition({10, 0, 0});
    o.transform()->SetParent(parent);
    // The position is in world space: with the parent at x = 10, writing x = 11 must leave a local
    // x of 1.
    EXPECT_EQ(Set(*o.transform(), "position", Vector3(11, 2, 3)), "");
    EXPECT_TRUE(ApproxEqual(o.transform()->localPosition(), Vector3(1, 2, 3), 1e-4f));
    EXPECT_EQ(Show(Get(*o.transform(), "childCount")), "int 0");
    EXPECT_EQ(Show(Get(*parent, "childCount")), "int 1");
}

} // namespace
} // namespace rs::test
