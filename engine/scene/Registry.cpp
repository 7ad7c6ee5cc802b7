/*
 * Stores the registered types and finds them by name or by C++ type, then reads and writes
 * component fields through them. An access goes from the component's dynamic type to its TypeInfo,
 * converts the pointer to that type, and lets the field search shift it while climbing into bases.
 * A type must be registered before it can be used; a base that is not registered is skipped.
 */
#include "engine/scene/Registry.h"

#include <map>
#include <stdexcept>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// byName owns the entries and byType points into them. The transparent comparator lets a
// string_view be looked up without building a string.
struct Store {
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName;
    std::unordered_map<std::type_index, TypeInfo*> byType;
};

// Built on first call, so registrations run by static initialisers in other files find it ready in
// whatever order they run.
Store& S() {
    static Store s;
    return s;
}

}  // namespace

// "/A/B" becomes a search for "A/B" from the scene roots. A relative path is also searched there
// when there is no root, while "." then gives null.
GameObject* FieldContext::Resolve(const std::string& path) const {
    if (path == ".") return root;
    if (!path.empty() && path[0] == '/') return World::Current().FindByPath(path.substr(1));
    if (!root) return World::Current().FindByPath(path);
    Transform* t = root->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

void FieldContext::Adjusted(const std::string& what) const {
    if (onAdjusted)
        onAdjusted(what);
    else
        Log::Warning(what);
}

// On success self points at the subobject declaring the field, which may lie at another address
// than the derived object. On failure self is unchanged.
const FieldInfo* TypeInfo::FindField(std::string_view field, void*& self) const {
    for (const FieldInfo& f : fields)
        if (f.name == field) return &f;
    for (const BaseLink& b : bases) {
        auto it = S().byType.find(b.type);
        if (it == S().byType.end()) continue;
        // Work on a copy, so a branch without a match does not disturb the pointer used for the
        // next base.
        void* adjusted = b.cast(self);
        if (const FieldInfo* f = it->second->FindField(field, adjusted)) {
            self = adjusted;
            return f;
        }
    }
    return nullptr;
}

// Name and argument count must both match, so a method here does not hide a base method of the
// same name with another count.
const MethodInfo* TypeInfo::FindMethod(std::string_view method, std::size_t arity, void*& self) const {
    for (const MethodInfo& m : methods)
        if (m.name == method && m.arity == arity) return &m;
    for (const BaseLink& b : bases) {
        auto it = S().byType.find(b.type);
        if (it == S().byType.end()) continue;
        void* adjusted = b.cast(self);
        if (const MethodInfo* m = it->second->FindMethod(method, arity, adjusted)) {
            self = adjusted;
            return m;
        }
    }
    return nullptr;
}

// Bases are merged first, so a type's own field overwrites a base field of the same name, the same
// preference FindField has.
json TypeInfo::AllFields(void* self, bool writableOnly) const {
    json out = json::object();
    for (const BaseLink& b : bases) {
        auto it = S().byType.find(b.type);
        if (it != S().byType.end()) out.update(it->second->AllFields(b.cast(self), writableOnly));
    }
    for (const FieldInfo& f : fields)
        if (f.writable || !writableOnly) out[f.name] = f.get(self);
    return out;
}

TypeInfo& Registry::Add(std::string name, std::type_index type) {
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    TypeInfo* raw = info.get();
    S().byName[name] = std::move(info);
    S().byType[type] = raw;
    return *raw;
}

const TypeInfo* Registry::FindType(std::string_view name) {
    auto it = S().byName.find(name);
    return it == S().byName.end() ? nullptr : it->second.get();
}

const TypeInfo* Registry::ByIndex(std::type_index type) {
    auto it = S().byType.find(type);
    return it == S().byType.end() ? nullptr : it->second;
}

// typeid gives the exact dynamic type, so an unregistered subclass yields null even if its base is
// registered.
const TypeInfo* Registry::TypeOf(const Component* c) { return c ? ByIndex(typeid(*c)) : nullptr; }

std::vector<const TypeInfo*> Registry::Types() {
    std::vector<const TypeInfo*> out;
    for (const auto& [name, info] : S().byName) out.push_back(info.get());
    return out;
}

json Registry::FieldsOf(Component* c, bool writableOnly) {
    const TypeInfo* type = TypeOf(c);
    if (!type) return json::object();
    return type->AllFields(type->fromComponent(c), writableOnly);
}

void Registry::SetField(Component* c, std::string_view field, const json& value, const FieldContext& ctx) {
    const TypeInfo* type = TypeOf(c);
    if (!type) throw std::runtime_error("component type is not registered");
    // The accessors cast this void* straight back to the registered type, so it has to come from
    // fromComponent and not from c itself.
    void* self = type->fromComponent(c);
    const FieldInfo* f = type->FindField(field, self);
    if (!f) throw std::runtime_error("no field \"" + std::string(field) + "\" on " + type->name);
    f->set(self, value, ctx);
}

json Registry::GetField(Component* c, std::string_view field) {
    const TypeInfo* type = TypeOf(c);
    if (!type) throw std::runtime_error("component type is not registered");
    void* self = type->fromComponent(c);
    const FieldInfo* f = type->FindField(field, self);
    if (!f) throw std::runtime_error("no field \"" + std::string(field) + "\" on " + type->name);
    return f->get(self);
}

}  // namespace engine
