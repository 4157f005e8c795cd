#pragma once
// Reflection. Each component class and each plain record declares its fields and operations
// once, in a static describe() function:
//
//     static void describe(sd::Describe<Custom>& d) {
//         d.field("modes", &Custom::modes).op("Level_Completed", &Custom::Level_Completed);
//     }
//
// The runtime uses the declaration to remap references when a template is copied, to call an
// operation by its name (delayed calls, button wiring, scene-wired callback lists) and to let
// the scenario runner read and write fields by name ("levels[0].coinReward").
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/base/ToInt.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace sd {

class Component;
class GameObject;

// A field or argument value as the runner and the button wiring see it. Object handles are
// carried untyped; the target field converts them.
using Value = std::variant<std::monostate, bool, int, float, std::string, Vec3, Color, RefBase, Vec2>;

std::string toString(const Value& v);

using RefVisitor = std::function<void(RefBase&)>;

class FieldType;

struct FieldInfo {
    std::string name;
    const FieldType* type = nullptr;
    std::function<void*(void*)> access;  // owner address -> field address
};

class FieldType {
public:
    virtual ~FieldType() = default;
    virtual std::string name() const = 0;
    // Scalars and handles: read and write as a Value. Lists and records give monostate.
    virtual Value get(const void*) const { return {}; }
    virtual bool set(void*, const Value&) const { return false; }
    virtual void visitRefs(void*, const RefVisitor&) const {}
    // Lists.
    virtual bool isList() const { return false; }
    virtual size_t size(const void*) const { return 0; }
    virtual void* element(void*, size_t) const { return nullptr; }
    virtual const FieldType* elementType() const { return nullptr; }
    // Records.
    virtual std::span<const FieldInfo> fields() const { return {}; }
};

struct OpInfo {
    std::string name;
    // Kind of argument the operation takes: monostate (none), or the Value alternative.
    size_t argIndex = 0;
    std::function<void(Component&, const Value&)> call;
};

class TypeInfo {
public:
    std::string name;
    const TypeInfo* base = nullptr;
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;
    std::unique_ptr<Component> (*create)() = nullptr;
    std::unique_ptr<Component> (*clone)(const Component&) = nullptr;
    bool isBehaviour = false;
    bool hasUpdate = false, hasLateUpdate = false, hasFixedUpdate = false;
    // Overrides a trigger or contact callback (the physics tells only such behaviours).
    bool hasPhysicsCallbacks = false;

    const FieldInfo* findField(std::string_view n) const;
    const OpInfo* findOp(std::string_view n) const;
    bool isA(const TypeInfo& other) const;
    // Every type registered in this program, by name.
    static const TypeInfo* byName(std::string_view n);
    static void registerType(const TypeInfo& t);
};

// Converts a Value to a C++ value of type T for operation arguments and field writes.
// Ints widen to floats; a float with no fraction narrows to an int.
template <class T>
bool fromValue(const Value& v, T& out);

template <class T>
const FieldType* fieldTypeOf();

template <class T>
class Describe {
public:
    Describe(std::vector<FieldInfo>& fields, std::vector<OpInfo>* ops) : fields_(fields), ops_(ops) {}

    template <class M>
    Describe& field(std::string n, M T::*member) {
        fields_.push_back({std::move(n), fieldTypeOf<M>(),
                           [member](void* owner) -> void* { return &(static_cast<T*>(owner)->*member); }});
        return *this;
    }

    template <class R, class... A>
    Describe& op(std::string n, R (T::*fn)(A...)) {
        static_assert(sizeof...(A) <= 1, "operations take at most one argument");
        OpInfo info;
        info.name = std::move(n);
        if constexpr (sizeof...(A) == 0) {
            info.call = [fn](Component& c, const Value&) { (static_cast<T&>(c).*fn)(); };
        } else {
            using Arg = std::remove_cvref_t<std::tuple_element_t<0, std::tuple<A...>>>;
            info.argIndex = argIndexOf<Arg>();
            info.call = [fn](Component& c, const Value& v) {
                Arg a{};
                fromValue(v, a);
                (static_cast<T&>(c).*fn)(a);
            };
        }
        ops_->push_back(std::move(info));
        return *this;
    }

private:
    template <class Arg>
    static size_t argIndexOf() {
        if constexpr (std::is_same_v<Arg, bool>) return 1;
        else if constexpr (std::is_integral_v<Arg> || std::is_enum_v<Arg>) return 2;
        else if constexpr (std::is_floating_point_v<Arg>) return 3;
        else if constexpr (std::is_same_v<Arg, std::string>) return 4;
        else if constexpr (std::is_same_v<Arg, Vec3>) return 5;
        else if constexpr (std::is_same_v<Arg, Color>) return 6;
        else if constexpr (std::is_same_v<Arg, Vec2>) return 8;
        else return 7;  // handles
    }
    std::vector<FieldInfo>& fields_;
    std::vector<OpInfo>* ops_;
};

// Enumerations may name their values for the runner: define, in the enum's namespace,
//     std::span<const std::string_view> enumNames(MyEnum);
// returning the names in value order. Without it an enum reads and writes as an int.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) { enumNames(e); };

template <class T>
concept Record = requires(Describe<T>& d) { T::describe(d); } && !std::is_base_of_v<Component, T>;

namespace detail {

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {
    using Element = T;
};

// Handle fields accept any object or component handle whose target fits.
bool assignRef(RefBase& field, const RefBase& value, bool (*fits)(Object*), Object* (*pick)(Object*));

template <class T>
class ScalarType final : public FieldType {
public:
    std::string name() const override;
    Value get(const void* p) const override {
        const T& v = *static_cast<const T*>(p);
        if constexpr (std::is_same_v<T, bool>) return v;
        else if constexpr (std::is_enum_v<T>) return static_cast<int>(v);
        else if constexpr (std::is_integral_v<T>) return static_cast<int>(v);
        else if constexpr (std::is_floating_point_v<T>) return static_cast<float>(v);
        else return v;
    }
    bool set(void* p, const Value& v) const override { return fromValue(v, *static_cast<T*>(p)); }
};

template <class T>
class RefType final : public FieldType {
public:
    std::string name() const override { return "handle"; }
    Value get(const void* p) const override { return static_cast<const RefBase&>(*static_cast<const Ref<T>*>(p)); }
    bool set(void* p, const Value& v) const override { return fromValue(v, *static_cast<Ref<T>*>(p)); }
    void visitRefs(void* p, const RefVisitor& f) const override { f(*static_cast<Ref<T>*>(p)); }
};

template <class E>
class ListType final : public FieldType {
public:
    std::string name() const override { return "list of " + fieldTypeOf<E>()->name(); }
    bool isList() const override { return true; }
    size_t size(const void* p) const override { return static_cast<const std::vector<E>*>(p)->size(); }
    void* element(void* p, size_t i) const override {
        auto& v = *static_cast<std::vector<E>*>(p);
        return i < v.size() ? &v[i] : nullptr;
    }
    const FieldType* elementType() const override { return fieldTypeOf<E>(); }
    void visitRefs(void* p, const RefVisitor& f) const override {
        auto* et = fieldTypeOf<E>();
        for (auto& e : *static_cast<std::vector<E>*>(p)) et->visitRefs(&e, f);
    }
};

template <class R>
class RecordType final : public FieldType {
public:
    RecordType() {
        Describe<R> d(fields_, nullptr);
        R::describe(d);
    }
    std::string name() const override { return "record"; }
    std::span<const FieldInfo> fields() const override { return fields_; }
    void visitRefs(void* p, const RefVisitor& f) const override {
        for (auto& fi : fields_) fi.type->visitRefs(fi.access(p), f);
    }

private:
    std::vector<FieldInfo> fields_;
};

class ValueType final : public FieldType {
public:
    std::string name() const override { return "value"; }
    Value get(const void* p) const override { return *static_cast<const Value*>(p); }
    bool set(void* p, const Value& v) const override {
        *static_cast<Value*>(p) = v;
        return true;
    }
    void visitRefs(void* p, const RefVisitor& f) const override {
        if (auto* r = std::get_if<RefBase>(static_cast<Value*>(p))) f(*r);
    }
};

}  // namespace detail

template <class T>
const FieldType* fieldTypeOf() {
    if constexpr (detail::IsRef<T>::value) {
        static const detail::RefType<typename detail::IsRef<T>::Target> t;
        return &t;
    } else if constexpr (detail::IsVector<T>::value) {
        static const detail::ListType<typename detail::IsVector<T>::Element> t;
        return &t;
    } else if constexpr (std::is_same_v<T, Value>) {
        static const detail::ValueType t;
        return &t;
    } else if constexpr (Record<T>) {
        static const detail::RecordType<T> t;
        return &t;
    } else {
        static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, std::string> ||
                          std::is_same_v<T, Vec3> || std::is_same_v<T, Vec2> || std::is_same_v<T, Color>,
                      "field type not supported by reflection");
        static const detail::ScalarType<T> t;
        return &t;
    }
}

template <class T>
std::string detail::ScalarType<T>::name() const {
    if constexpr (std::is_same_v<T, bool>) return "bool";
    else if constexpr (std::is_enum_v<T>) return "enum";
    else if constexpr (std::is_integral_v<T>) return "int";
    else if constexpr (std::is_floating_point_v<T>) return "float";
    else if constexpr (std::is_same_v<T, std::string>) return "string";
    else if constexpr (std::is_same_v<T, Vec3>) return "vector";
    else if constexpr (std::is_same_v<T, Vec2>) return "vector2";
    else return "color";
}

template <class T>
bool fromValue(const Value& v, T& out) {
    if constexpr (std::is_same_v<T, bool>) {
        if (auto* b = std::get_if<bool>(&v)) return out = *b, true;
        if (auto* i = std::get_if<int>(&v)) return out = *i != 0, true;
        return false;
    } else if constexpr (NamedEnum<T>) {
        if (auto* s = std::get_if<std::string>(&v)) {
            auto names = enumNames(T{});
            for (size_t i = 0; i < names.size(); ++i)
                if (names[i] == *s) return out = static_cast<T>(i), true;
            return false;
        }
        int i = 0;
        if (!fromValue(v, i)) return false;
        out = static_cast<T>(i);
        return true;
    } else if constexpr (std::is_enum_v<T>) {
        int i = 0;
        if (!fromValue(v, i)) return false;
        out = static_cast<T>(i);
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        if (auto* i = std::get_if<int>(&v)) return out = static_cast<T>(*i), true;
        if (auto* f = std::get_if<float>(&v)) {
            // Only a float that holds an int exactly (no NaN, infinity or value beyond the range).
            std::optional<int> whole = exactInt(*f);
            if (!whole) return false;
            return out = static_cast<T>(*whole), true;
        }
        if (auto* b = std::get_if<bool>(&v)) return out = *b ? 1 : 0, true;
        return false;
    } else if constexpr (std::is_floating_point_v<T>) {
        if (auto* f = std::get_if<float>(&v)) return out = *f, true;
        if (auto* i = std::get_if<int>(&v)) return out = static_cast<T>(*i), true;
        return false;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (auto* s = std::get_if<std::string>(&v)) return out = *s, true;
        return false;
    } else if constexpr (std::is_same_v<T, Vec3> || std::is_same_v<T, Vec2> || std::is_same_v<T, Color>) {
        if (auto* x = std::get_if<T>(&v)) return out = *x, true;
        return false;
    } else if constexpr (std::is_same_v<T, Value>) {
        out = v;
        return true;
    } else if constexpr (detail::IsRef<T>::value) {
        using Target = typename detail::IsRef<T>::Target;
        if (std::holds_alternative<std::monostate>(v)) return out.reset(), true;
        auto* r = std::get_if<RefBase>(&v);
        if (!r) return false;
        return detail::assignRef(
            out, *r, [](Object* o) { return dynamic_cast<Target*>(o) != nullptr; },
            [](Object* o) -> Object* { return Target::pickFrom(o); });
    } else {
        static_assert(sizeof(T) == 0, "no conversion from a script value");
    }
}

}  // namespace sd
