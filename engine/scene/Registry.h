#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/JsonNumber.h"
#include "engine/math/MathJson.h"
#include "engine/scene/GameObject.h"

namespace engine {

using json = nlohmann::json;

// Resolves object references written in templates: "Child/Path" relative to the template root,
// "." for the root itself, "/Root/Path" from the scene roots.
struct FieldContext {
    GameObject* root = nullptr;
    // Told when a value was stored changed (a number clamped into its field's range), so the
    // loader can log it with its file and member; without one it is logged as it stands.
    std::function<void(const std::string&)> onAdjusted;

    GameObject* Resolve(const std::string& path) const;
    void Adjusted(const std::string& what) const;
};

struct FieldInfo {
    std::string name;
    std::function<json(void*)> get;
    std::function<void(void*, const json&, const FieldContext&)> set;  // throws on a bad value
    bool writable = true;  // false: `set` always throws
};

struct MethodInfo {
    std::string name;
    std::size_t arity;
    std::function<json(void*, const json& args)> call;  // throws on bad arguments
};

// What the registry knows of a type: how to make it (components), how to find it (singletons),
// its reflected fields and callable operations, and its registered bases (looked up lazily, so
// registration order across files does not matter).
struct TypeInfo {
    struct BaseLink {
        std::type_index type;
        std::function<void*(void*)> cast;
    };

    std::string name;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    std::vector<BaseLink> bases;
    std::function<Component*(GameObject&)> addTo;    // components only
    std::function<void*(Component*)> fromComponent;  // components only: null when not this type
    std::function<void*()> instance;                 // singletons, and components with one instance

    // Own fields first, then the bases'; `self` is adjusted to the type that declares the field.
    const FieldInfo* FindField(std::string_view field, void*& self) const;
    const MethodInfo* FindMethod(std::string_view method, std::size_t arity, void*& self) const;
    json AllFields(void* self, bool writableOnly = false) const;
};

// How a field's value converts to and from JSON. Anything nlohmann can convert works; object
// references (Ref<T>) are written as paths.
template <class V, class = void>
struct FieldCodec {
    static json Get(const V& v) { return json(v); }
    static void Set(V& v, const json& j, const FieldContext&) { v = j.get<V>(); }
};

// Numbers go through the one reader of loaded JSON numbers: no booleans or fractions into counts,
// out-of-range values clamped and reported, never wrapped.
template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_arithmetic_v<V> && !std::is_same_v<V, bool>>> {
    static json Get(const V& v) { return json(v); }
    static void Set(V& v, const json& j, const FieldContext& ctx) {
        bool clamped = false;
        v = ReadJsonNumber<V>(j, clamped);
        if (clamped) ctx.Adjusted(JsonValueText(j) + " is out of range; clamped to " + json(v).dump());
    }
};

template <class V>
struct FieldCodec<std::vector<V>, std::enable_if_t<std::is_arithmetic_v<V> && !std::is_same_v<V, bool>>> {
    static json Get(const std::vector<V>& v) { return json(v); }
    static void Set(std::vector<V>& v, const json& j, const FieldContext& ctx) {
        bool clamped = false;
        v = ReadJsonNumbers<V>(j, clamped);
        if (clamped) ctx.Adjusted(JsonValueText(j) + " is out of range; clamped to " + json(v).dump());
    }
};

template <class T>
T* RefTarget(GameObject* o) {
    if (!o) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>)
        return o;
    else
        return o->GetComponent<T>();
}

template <class T>
GameObject* RefObject(T* t) {
    if (!t) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>)
        return t;
    else
        return t->gameObject();
}

template <class T>
struct FieldCodec<Ref<T>> {
    static json Get(const Ref<T>& r) {
        GameObject* o = RefObject<T>(r.Get());
        return o ? json("/" + o->Path()) : json(nullptr);
    }
    static void Set(Ref<T>& r, const json& j, const FieldContext& ctx) {
        r = j.is_null() ? nullptr : RefTarget<T>(ctx.Resolve(j.get<std::string>()));
    }
};

template <class T>
struct FieldCodec<std::vector<Ref<T>>> {
    static json Get(const std::vector<Ref<T>>& v) {
        json out = json::array();
        for (const auto& r : v) out.push_back(FieldCodec<Ref<T>>::Get(r));
        return out;
    }
    static void Set(std::vector<Ref<T>>& v, const json& j, const FieldContext& ctx) {
        v.clear();
        for (const json& e : j) {
            Ref<T> r;
            FieldCodec<Ref<T>>::Set(r, e, ctx);
            v.push_back(r);
        }
    }
};

template <class R>
json ResultToJson(R&& r) {
    using D = std::decay_t<R>;
    if constexpr (std::is_pointer_v<D>) {
        return r ? json(*r) : json(nullptr);
    } else {
        return FieldCodec<D>::Get(r);
    }
}

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // A data member of T or of one of its plain base records.
    template <class V, class Owner>
        requires std::is_base_of_v<Owner, T>
    TypeBuilder& Field(std::string name, V Owner::*field) {
        V T::*member = field;
        info_.fields.push_back({std::move(name), [member](void* self) { return FieldCodec<V>::Get(static_cast<T*>(self)->*member); },
                                [member](void* self, const json& j, const FieldContext& ctx) {
                                    FieldCodec<V>::Set(static_cast<T*>(self)->*member, j, ctx);
                                }});
        return *this;
    }

    // A value reached through a getter and a setter (Transform position, Rigidbody velocity...).
    template <class Get, class Set>
    TypeBuilder& Property(std::string name, Get getter, Set setter) {
        using V = std::decay_t<std::invoke_result_t<Get, T&>>;
        info_.fields.push_back({std::move(name), [getter](void* self) { return FieldCodec<V>::Get(std::invoke(getter, *static_cast<T*>(self))); },
                                [setter](void* self, const json& j, const FieldContext& ctx) {
                                    V v{};
                                    FieldCodec<V>::Set(v, j, ctx);
                                    std::invoke(setter, *static_cast<T*>(self), v);
                                }});
        return *this;
    }

    template <class Get>
    TypeBuilder& ReadOnly(std::string name, Get getter) {
        using V = std::decay_t<std::invoke_result_t<Get, T&>>;
        info_.fields.push_back({std::move(name), [getter](void* self) { return FieldCodec<V>::Get(std::invoke(getter, *static_cast<T*>(self))); },
                                [n = name](void*, const json&, const FieldContext&) {
                                    throw std::runtime_error("field " + n + " is read-only");
                                },
                                false});
        return *this;
    }

    // A member function of T or of one of its bases.
    template <class R, class Owner, class... A>
        requires std::is_base_of_v<Owner, T>
    TypeBuilder& Method(std::string name, R (Owner::*fn)(A...)) {
        AddMethod<R, A...>(std::move(name), [fn](T& self, A... a) -> R { return (self.*fn)(std::forward<A>(a)...); });
        return *this;
    }
    template <class R, class Owner, class... A>
        requires std::is_base_of_v<Owner, T>
    TypeBuilder& Method(std::string name, R (Owner::*fn)(A...) const) {
        AddMethod<R, A...>(std::move(name), [fn](T& self, A... a) -> R { return (self.*fn)(std::forward<A>(a)...); });
        return *this;
    }

    // How to reach the one instance when no object is named (component singletons, tables).
    TypeBuilder& Instance(T& (*get)()) {
        info_.instance = [get]() -> void* { return &get(); };
        return *this;
    }
    TypeBuilder& Instance(T* (*get)()) {
        info_.instance = [get]() -> void* { return get(); };
        return *this;
    }

    // Inherit the reflected fields and methods of a registered base.
    template <class B>
    TypeBuilder& Base();

private:
    template <class R, class... A, class F>
    void AddMethod(std::string name, F f) {
        info_.methods.push_back({std::move(name), sizeof...(A), [f](void* self, const json& args) -> json {
                                     return Call<R, A...>(f, *static_cast<T*>(self), args, std::index_sequence_for<A...>{});
                                 }});
    }

    template <class R, class... A, class F, std::size_t... I>
    static json Call(F& f, T& self, const json& args, std::index_sequence<I...>) {
        if (!args.is_array() || args.size() != sizeof...(A)) throw std::runtime_error("wrong number of arguments");
        std::tuple<std::decay_t<A>...> values{args.at(I).template get<std::decay_t<A>>()...};
        if constexpr (std::is_void_v<R>) {
            f(self, std::get<I>(values)...);
            return nullptr;
        } else {
            return ResultToJson(f(self, std::get<I>(values)...));
        }
    }

    TypeInfo& info_;
};

class Registry {
public:
    template <class T>
    static bool RegisterComponent(std::string name, void (*reflect)(TypeBuilder<T>&));
    template <class T>
    static bool RegisterSingleton(std::string name, void (*reflect)(TypeBuilder<T>&), T& (*instance)());

    static const TypeInfo* FindType(std::string_view name);
    static const TypeInfo* TypeOf(const Component* c);
    template <class T> static const TypeInfo* TypeOf();
    static std::vector<const TypeInfo*> Types();

    // The fields of every registered type the component is, most derived first, as JSON;
    // `writableOnly` leaves out the read-only ones (what a template can set).
    static json FieldsOf(Component* c, bool writableOnly = false);
    // Sets one field of a component by name, looking through its registered types.
    static void SetField(Component* c, std::string_view field, const json& value, const FieldContext& ctx);
    static json GetField(Component* c, std::string_view field);

    static TypeInfo& Add(std::string name, std::type_index type);

private:
    static const TypeInfo* ByIndex(std::type_index type);
};

template <class T>
template <class B>
TypeBuilder<T>& TypeBuilder<T>::Base() {
    info_.bases.push_back({typeid(B), [](void* self) -> void* { return static_cast<B*>(static_cast<T*>(self)); }});
    return *this;
}

template <class T>
bool Registry::RegisterComponent(std::string name, void (*reflect)(TypeBuilder<T>&)) {
    TypeInfo& info = Add(std::move(name), typeid(T));
    if constexpr (std::is_default_constructible_v<T>)
        info.addTo = [](GameObject& o) -> Component* { return o.AddComponent<T>(); };
    info.fromComponent = [](Component* c) -> void* { return dynamic_cast<T*>(c); };
    TypeBuilder<T> builder(info);
    reflect(builder);
    return true;
}

template <class T>
bool Registry::RegisterSingleton(std::string name, void (*reflect)(TypeBuilder<T>&), T& (*instance)()) {
    TypeInfo& info = Add(std::move(name), typeid(T));
    info.instance = [instance]() -> void* { return &instance(); };
    TypeBuilder<T> builder(info);
    reflect(builder);
    return true;
}

template <class T>
const TypeInfo* Registry::TypeOf() {
    return ByIndex(typeid(T));
}

}  // namespace engine

#define KNOCKABOUT_CONCAT_(a, b) a##b
#define KNOCKABOUT_CONCAT(a, b) KNOCKABOUT_CONCAT_(a, b)

// Registers a component type under its C++ name and reflects its fields and operations:
//   KNOCKABOUT_COMPONENT(Rigidbody) { r.Field("mass", &Rigidbody::mass); }
// A class that declares KNOCKABOUT_REFLECTED(Type) lets this registration read its private members.
#define KNOCKABOUT_COMPONENT(Type)                                                                  \
    void KNOCKABOUT_CONCAT(ReflectComponent_, Type)(::engine::TypeBuilder<Type> & r);               \
    [[maybe_unused]] static const bool KNOCKABOUT_CONCAT(kRegisteredComponent_, Type) =             \
        ::engine::Registry::RegisterComponent<Type>(#Type, &KNOCKABOUT_CONCAT(ReflectComponent_, Type)); \
    void KNOCKABOUT_CONCAT(ReflectComponent_, Type)([[maybe_unused]] ::engine::TypeBuilder<Type> & r)

// Registers a plain singleton (reached without an object path by the automation driver).
#define KNOCKABOUT_SINGLETON(Type, InstanceFn)                                                      \
    static void KNOCKABOUT_CONCAT(ReflectSingleton_, Type)(::engine::TypeBuilder<Type> & r);        \
    [[maybe_unused]] static const bool KNOCKABOUT_CONCAT(kRegisteredSingleton_, Type) =             \
        ::engine::Registry::RegisterSingleton<Type>(#Type, &KNOCKABOUT_CONCAT(ReflectSingleton_, Type), InstanceFn); \
    static void KNOCKABOUT_CONCAT(ReflectSingleton_, Type)([[maybe_unused]] ::engine::TypeBuilder<Type> & r)
