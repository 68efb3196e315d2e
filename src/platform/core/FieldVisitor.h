/*
 * Lets tools read and write component fields without knowing their C++ types. A component's
 * Reflect passes each field to a FieldVisitor, which picks a matching FieldAccess by type at
 * compile time and hands it to the virtual Visit. Values cross that interface as a FieldValue, and
 * the conversion helpers check type and range before anything is stored. Structs and lists carry
 * no value themselves; VisitChildren sends their parts through the same visitor. The access
 * objects live on the stack and refer to the field, so they are valid only during Visit.
 */
#pragma once

#include <charconv>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/core/Vector4.h"

namespace rs {

class GameObject;
class Component;
class FieldVisitor;

// Reflection for the inspector: components list their fields by their game names, and tools
// (automation, the debug overlay) read and write them through this interface.

enum class FieldKind { Bool, Int, Float, String, Vector2, Vector3, Vector4, Quaternion, Color, Reference, List, Struct };

// A null object is a real value, the empty reference. It differs from monostate, which stands for
// no value at all.
struct ObjectLink {
    Object* object = nullptr;
};

// The values a numeric field accepts from outside (automation, tools). A component gives one for
// every count, spacing, speed or time a loop or a sum depends on; out of range is refused with
// the range in the error.
struct FieldRange {
    // Both bounds are included in the accepted range.
    double min;
    double max;
};

using FieldValue = std::variant<std::monostate, bool, int64_t, double, std::string, Vector2, Vector3,
                                Vector4, Quaternion, Color, ObjectLink>;

class FieldAccess {
public:
    virtual ~FieldAccess() = default;
    virtual FieldKind kind() const = 0;
    virtual bool writable() const = 0;
    // Lists and structs read as monostate; walk them with VisitChildren.
    virtual FieldValue Get() const = 0;
    // Returns an error text; empty when the value was stored.
    virtual std::string Set(const FieldValue& value) = 0;
    // Struct fields by name, list elements by index ("0", "1", ...).
    virtual void VisitChildren(FieldVisitor&) {}
    // Structs keep this default of 0 although they can have children, so use kind() to decide
    // whether to walk a field.
    virtual std::size_t Count() const { return 0; }
};

// Gets the Object* a reference of type T may hold when handed `target` (a game object or a
// component): the object itself, or the component of type T on that object.
template <class T> T* ResolveReferenceTarget(Object* target);

namespace detail {

// Satisfied by a type with a Reflect member that takes a visitor; no base class is needed, so
// plain structs can take part.
template <class T> concept Reflectable = requires(T& t, FieldVisitor& v) { t.Reflect(v); };
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type { using Target = T; };
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type { using Element = T; };

// The types that travel as a single FieldValue. Adding one also means extending ScalarKind, and
// FieldValue if no alternative can carry it.
template <class T> constexpr bool IsScalar =
    std::is_same_v<T, bool> || std::is_integral_v<T> || std::is_floating_point_v<T> || std::is_enum_v<T> ||
    std::is_same_v<T, std::string> || std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> ||
    std::is_same_v<T, Vector4> || std::is_same_v<T, Quaternion> || std::is_same_v<T, Color>;

// bool is tested first because it is an integral type too and would otherwise be reported as Int.
// The last branch assumes Color, so T must satisfy IsScalar.
template <class T> constexpr FieldKind ScalarKind() {
    if constexpr (std::is_same_v<T, bool>) return FieldKind::Bool;
    else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) return FieldKind::Int;
    else if constexpr (std::is_floating_point_v<T>) return FieldKind::Float;
    else if constexpr (std::is_same_v<T, std::string>) return FieldKind::String;
    else if constexpr (std::is_same_v<T, Vector2>) return FieldKind::Vector2;
    else if constexpr (std::is_same_v<T, Vector3>) return FieldKind::Vector3;
    else if constexpr (std::is_same_v<T, Vector4>) return FieldKind::Vector4;
    else if constexpr (std::is_same_v<T, Quaternion>) return FieldKind::Quaternion;
    else return FieldKind::Color;
}

// Narrows the many C++ number types to the variant's int64_t and double; enums travel as their
// underlying number. Strings, vectors and colours are alternatives already and pass as they are.
template <class T> FieldValue ToValue(const T& v) {
    if constexpr (std::is_same_v<T, bool>) return v;
    else if constexpr (std::is_enum_v<T>) return int64_t(std::underlying_type_t<T>(v));
    else if constexpr (std::is_integral_v<T>) return int64_t(v);
    else if constexpr (std::is_floating_point_v<T>) return double(v);
    else return v;
}

// Accepts a double only when it is whole: 3.0 is stored as 3, while 3.5 is refused. The bounds are
// tested before the cast, since converting a double outside the int64_t range is undefined; NaN
// fails them as well. On error, out is left alone.
template <class I> std::string IntFrom(const FieldValue& value, I& out) {
    int64_t n;
    if (auto* i = std::get_if<int64_t>(&value)) {
        n = *i;
    } else if (auto* d = std::get_if<double>(&value);
               d && *d >= -9223372036854775808.0 && *d < 9223372036854775808.0 && *d == double(int64_t(*d))) {
        n = int64_t(*d);
    } else {
        return "expected an integer";
    }
    // The upper bound is compared as unsigned because the maximum of uint64_t would turn into -1
    // as an int64_t and refuse valid numbers. For a uint8_t, -1 fails the first test and 300 the
    // second.
    if (n < int64_t(std::numeric_limits<I>::min()) || (n > 0 && uint64_t(n) > uint64_t(std::numeric_limits<I>::max()))) {
        return "integer out of range";
    }
    out = I(n);
    return {};
}

// The target type decides what is accepted, and out changes only on success. A bool takes only a
// bool, never 0 or 1, while a floating-point field also takes an integer.
template <class T> std::string FromValue(const FieldValue& value, T& out) {
    if constexpr (std::is_same_v<T, bool>) {
        if (auto* b = std::get_if<bool>(&value)) {
            out = *b;
            return {};
        }
        return "expected true or false";
    } else if constexpr (std::is_enum_v<T>) {
        // The number is checked against the range of the underlying type, not against the list of
        // enumerators.
        std::underlying_type_t<T> raw{};
        std::string error = IntFrom(value, raw);
        if (error.empty()) out = T(raw);
        return error;
    } else if constexpr (std::is_integral_v<T>) {
        return IntFrom(value, out);
    } else if constexpr (std::is_floating_point_v<T>) {
        double d;
        if (auto* pd = std::get_if<double>(&value)) d = *pd;
        else if (auto* i = std::get_if<int64_t>(&value)) d = double(*i);
        else return "expected a number";
        // NaN or infinity would spread through the scene; a double past the float range does not
        // convert at all.
        if (!std::isfinite(d)) return "expected a finite number";
        // For a float field, 1e39 is finite as a double but above the float maximum of about
        // 3.4e38, so it stops here.
        if (std::fabs(d) > double(std::numeric_limits<T>::max())) return "number out of range";
        out = T(d);
        return {};
    } else {
        if (auto* v = std::get_if<T>(&value)) {
            out = *v;
            return {};
        }
        return "value has the wrong type";
    }
}

inline std::string NumberText(double d) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, d).ptr;
    return std::string(text, end);
}
inline std::string RangeText(const FieldRange& range) { return NumberText(range.min) + " to " + NumberText(range.max); }

// Gives access to one value in place. It keeps a reference to the field but copies the range, so
// the caller's FieldRange need not outlive it.
template <class T> class ScalarAccess final : public FieldAccess {
public:
    ScalarAccess(T& ref, bool writable, const FieldRange* range = nullptr)
        : ref_(ref), writable_(writable), range_(range ? *range : FieldRange{0, 0}), ranged_(range != nullptr) {}
    FieldKind kind() const override { return ScalarKind<T>(); }
    bool writable() const override { return writable_; }
    FieldValue Get() const override { return ToValue(ref_); }
    std::string Set(const FieldValue& value) override {
        if (!writable_) return "field is read-only";
        // Converted into a local first, so a refused value leaves the field as it was.
        T v{};
        std::string error = FromValue(value, v);
        if (!error.empty()) return error;
        if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
            // With a range of 1 to 10, a 12 is refused with "out of range: expected 1 to 10".
            // Bools and non-numeric types have no such test.
            if (ranged_ && (double(v) < range_.min || double(v) > range_.max)) {
                return "out of range: expected " + RangeText(range_);
            }
        }
        ref_ = v;
        return {};
    }

private:
    T& ref_;
    bool writable_;
    FieldRange range_;
    // Needed as a separate flag because {0, 0} is itself a possible range and cannot mean "none".
    bool ranged_;
};

// Gives access to a Ref field. Reading yields a link to the current target, or a null link when
// there is none.
template <class T> class RefAccess final : public FieldAccess {
public:
    RefAccess(Ref<T>& ref, bool writable) : ref_(ref), writable_(writable) {}
    FieldKind kind() const override { return FieldKind::Reference; }
    bool writable() const override { return writable_; }
    FieldValue Get() const override { return ObjectLink{ref_.get()}; }
    std::string Set(const FieldValue& value) override {
        if (!writable_) return "field is read-only";
        auto* link = std::get_if<ObjectLink>(&value);
        if (!link) return "expected an object path or null";
        if (!link->object) {
            ref_ = nullptr;
            return {};
        }
        // The link may name the game object or another of its components; the lookup turns it into
        // the type the field holds. If that fails, the old reference stays.
        T* target = ResolveReferenceTarget<T>(link->object);
        if (!target) return "object has no component of the field's type";
        ref_ = target;
        return {};
    }

private:
    Ref<T>& ref_;
    bool writable_;
};

// Only a way into the parts of a struct. Reading gives monostate and writing is refused, as the
// values belong to the fields that its Reflect lists.
template <class T> class StructAccess final : public FieldAccess {
public:
    explicit StructAccess(T& ref) : ref_(ref) {}
    FieldKind kind() const override { return FieldKind::Struct; }
    bool writable() const override { return false; }
    FieldValue Get() const override { return {}; }
    std::string Set(const FieldValue&) override { return "set the fields of a struct one by one"; }
    void VisitChildren(FieldVisitor& v) override { ref_.Reflect(v); }

private:
    T& ref_;
};

// Gives access to the elements of a vector but not to its length, so nothing can be added or
// removed here. writable() describes the list as a whole and is false; writable_ is what gets
// passed on to the elements.
template <class T, class A> class ListAccess final : public FieldAccess {
public:
    ListAccess(std::vector<T, A>& ref, bool writable) : ref_(ref), writable_(writable) {}
    FieldKind kind() const override { return FieldKind::List; }
    bool writable() const override { return false; }
    FieldValue Get() const override { return {}; }
    std::string Set(const FieldValue&) override { return "set the elements of a list one by one"; }
    std::size_t Count() const override { return ref_.size(); }
    void VisitChildren(FieldVisitor& v) override;

private:
    std::vector<T, A>& ref_;
    bool writable_;
};

// A value read and written through functions (a transform's world position, an object's
// active flag) rather than through memory.
template <class V, class G, class S> class PropertyAccess final : public FieldAccess {
public:
    // Owns both functions, moved in by FieldVisitor::Property. Set calls the setter only after a
    // successful conversion, and reports no error if the setter itself adjusts or ignores the
    // value.
    PropertyAccess(G get, S set) : get_(std::move(get)), set_(std::move(set)) {}
    FieldKind kind() const override { return ScalarKind<V>(); }
    bool writable() const override { return true; }
    FieldValue Get() const override { return ToValue(V(get_())); }
    std::string Set(const FieldValue& value) override {
        V v{};
        std::string error = FromValue(value, v);
        if (error.empty()) set_(v);
        return error;
    }

private:
    G get_;
    S set_;
};

} // namespace detail

// The base for tools: a subclass implements Visit, and the templates below wrap each field for it.
// Copy the name or the value to keep them, because list indexes and access objects are gone once
// Visit returns.
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void Visit(std::string_view name, FieldAccess& field) = 0;

    template <class T> void Field(std::string_view name, T& value) { Dispatch(name, value, true); }
    template <class T>
        requires std::is_arithmetic_v<T>
    void Field(std::string_view name, T& value, double min, double max) {
        const FieldRange range{min, max};
        detail::ScalarAccess<T> access(value, true, &range);
        Visit(name, access);
    }
    template <class T> void ReadOnly(std::string_view name, const T& value) {
        // The access classes need a non-const reference, so they get a copy. That also lets
        // callers pass a temporary, as Component::Reflect does with its Ref. For a vector it
        // copies the elements on each visit.
        T copy = value;
        Dispatch(name, copy, false);
    }
    // The value type comes from what the getter returns, without calling it, and must be one of
    // the scalar types. The setter receives that same type.
    template <class G, class S> void Property(std::string_view name, G get, S set) {
        using V = std::decay_t<decltype(get())>;
        detail::PropertyAccess<V, G, S> access(std::move(get), std::move(set));
        Visit(name, access);
    }

private:
    // Picks the access class at compile time, in the order scalar, reference, vector, struct. A
    // new kind of field needs its branch here.
    template <class T> void Dispatch(std::string_view name, T& value, bool writable) {
        if constexpr (detail::IsScalar<T>) {
            detail::ScalarAccess<T> access(value, writable);
            Visit(name, access);
        } else if constexpr (detail::IsRef<T>::value) {
            detail::RefAccess<typename detail::IsRef<T>::Target> access(value, writable);
            Visit(name, access);
        } else if constexpr (detail::IsVector<T>::value) {
            detail::ListAccess<typename T::value_type, typename T::allocator_type> access(value, writable);
            Visit(name, access);
        } else if constexpr (detail::Reflectable<T>) {
            detail::StructAccess<T> access(value);
            Visit(name, access);
        } else {
            // The condition is false whenever this branch is chosen. It names T so that the error
            // appears only when an unsupported type is really used.
            static_assert(detail::IsScalar<T>, "this field type cannot be inspected");
        }
    }
    // Lets ListAccess call Dispatch directly and pass on its own writable flag; the public Field
    // would mark the elements as writable.
    template <class, class> friend class detail::ListAccess;
};

// Defined here because it calls into FieldVisitor, which is incomplete where ListAccess is
// declared. An element can be a struct or another list, which the visitor may walk in turn.
template <class T, class A> void detail::ListAccess<T, A>::VisitChildren(FieldVisitor& v) {
    for (std::size_t i = 0; i < ref_.size(); ++i) {
        std::string index = std::to_string(i);
        if constexpr (std::is_same_v<T, bool>) {
            // vector<bool> has no element references; go through a copy.
            bool element = ref_[i];
            // Marked read-only even in a writable list, since a write would change only the copy.
            v.Dispatch(index, element, false);
        } else {
            v.Dispatch(index, ref_[i], writable_);
        }
    }
}

} // namespace rs

#include "platform/core/GameObject.h"

namespace rs {

// Tries the object itself first, then goes through its game object. A field of a component type
// given a game object gets that object's component of the type; given a different component, it
// searches the object both belong to. A GameObject field given a component gets its owner. The
// result is null when nothing fits. The definition comes after the GameObject.h include because it
// needs the full class for GetComponent.
template <class T> T* ResolveReferenceTarget(Object* target) {
    if (!target) return nullptr;
    if (auto* exact = dynamic_cast<T*>(target)) return exact;
    if constexpr (std::is_base_of_v<Component, T>) {
        if (auto* object = dynamic_cast<GameObject*>(target)) return object->GetComponent<T>();
        if (auto* component = dynamic_cast<Component*>(target)) return component->gameObject()->GetComponent<T>();
    } else if constexpr (std::is_same_v<T, GameObject>) {
        if (auto* component = dynamic_cast<Component*>(target)) return component->gameObject();
    }
    return nullptr;
}

} // namespace rs
