#pragma once
// Operations invoked by name. A component class declares which of its member functions may be
// called by name, and with which argument type, in ONE table built on first use:
//
//   const engine::OperationTable* operations() const override { return &operationTable(); }
//   static const engine::OperationTable& operationTable() {
//       static const auto table = engine::OperationTable::of<MyController>({
//           {"ButtonsClickManagement", &MyController::ButtonsClickManagement},  // void(GameObject*)
//           {"GotResponseFromModalPanel", &MyController::GotResponseFromModalPanel},  // void(SomeEnum)
//       });
//       return table;
//   }
//
// Accepted member signatures: void(), void(bool), void(int), void(float), void(const std::string&),
// void(std::string), void(Color), void(GameObject*), void(SomeEnum) (enumerations travel as int).
// A derived class may chain its base class's table: OperationTable::of<Derived>({...}, &Base::operationTable()).

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <variant>

#include "engine/core/Math.h"

namespace engine {

class Component;
class GameObject;

// The argument of an operation invoked by name. Enumerations are passed as int.
using Arg = std::variant<std::monostate, bool, int, float, std::string, Color, GameObject*>;

enum class ArgKind { None, Bool, Int, Float, Text, Colour, Object, Enum };

const char* argKindName(ArgKind kind);
// The kind of value an Arg carries (Int for enumerations).
ArgKind argKindOf(const Arg& arg);

namespace detail {

template <class A>
struct ArgTraits;

template <>
struct ArgTraits<bool> {
    static constexpr ArgKind kind = ArgKind::Bool;
    static const bool* from(const Arg& a) { return std::get_if<bool>(&a); }
};
template <>
struct ArgTraits<int> {
    static constexpr ArgKind kind = ArgKind::Int;
    static const int* from(const Arg& a) { return std::get_if<int>(&a); }
};
template <>
struct ArgTraits<std::string> {
    static constexpr ArgKind kind = ArgKind::Text;
    static const std::string* from(const Arg& a) { return std::get_if<std::string>(&a); }
};
template <>
struct ArgTraits<Color> {
    static constexpr ArgKind kind = ArgKind::Colour;
    static const Color* from(const Arg& a) { return std::get_if<Color>(&a); }
};

// Calls `fn(value)` when `arg` can be converted to A; returns false otherwise.
template <class A, class F>
bool withConverted(const Arg& arg, F&& fn) {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, float>) {
        if (auto* f = std::get_if<float>(&arg)) { fn(*f); return true; }
        if (auto* i = std::get_if<int>(&arg)) { fn(static_cast<float>(*i)); return true; }
        return false;
    } else if constexpr (std::is_same_v<D, GameObject*>) {
        if (auto* o = std::get_if<GameObject*>(&arg)) { fn(*o); return true; }
        if (std::holds_alternative<std::monostate>(arg)) { fn(static_cast<GameObject*>(nullptr)); return true; }
        return false;
    } else if constexpr (std::is_enum_v<D>) {
        if (auto* i = std::get_if<int>(&arg)) { fn(static_cast<D>(*i)); return true; }
        return false;
    } else {
        if (auto* v = ArgTraits<D>::from(arg)) { fn(*v); return true; }
        return false;
    }
}

template <class A>
constexpr ArgKind kindOfParameter() {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, float>) return ArgKind::Float;
    else if constexpr (std::is_same_v<D, GameObject*>) return ArgKind::Object;
    else if constexpr (std::is_enum_v<D>) return ArgKind::Enum;
    else return ArgTraits<D>::kind;
}

}  // namespace detail

class OperationTable {
public:
    // Calls the operation on `self` with `arg`; false when the argument does not fit.
    using Call = std::function<bool(Component& self, const Arg& arg)>;

    struct Entry {
        ArgKind kind = ArgKind::None;
        Call call;
    };

    // One line of a table: a name and a member function of C.
    template <class C>
    struct Def {
        std::string name;
        Entry entry;

        Def(std::string_view n, void (C::*member)()) : name(n) {
            entry.kind = ArgKind::None;
            entry.call = [member](Component& self, const Arg&) {
                (static_cast<C&>(self).*member)();
                return true;
            };
        }
        template <class A>
        Def(std::string_view n, void (C::*member)(A)) : name(n) {
            entry.kind = detail::kindOfParameter<A>();
            entry.call = [member](Component& self, const Arg& arg) {
                return detail::withConverted<A>(arg, [&](auto&& v) { (static_cast<C&>(self).*member)(v); });
            };
        }
    };

    OperationTable() = default;

    template <class C>
    static OperationTable of(std::initializer_list<Def<C>> defs, const OperationTable* base = nullptr) {
        static_assert(std::is_base_of_v<Component, C>, "operations belong to components");
        OperationTable t;
        t.base_ = base;
        for (const auto& d : defs) t.add(d.name, d.entry);
        return t;
    }

    // The entry for `name` in this table or a chained base table, or nullptr.
    const Entry* find(std::string_view name) const;
    bool has(std::string_view name) const { return find(name) != nullptr; }
    std::size_t size() const { return entries_.size(); }

private:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    void add(const std::string& name, const Entry& entry);

    std::unordered_map<std::string, Entry, NameHash, std::equal_to<>> entries_;
    const OperationTable* base_ = nullptr;
};

}  // namespace engine
