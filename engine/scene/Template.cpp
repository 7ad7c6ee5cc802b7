/*
 * Turns JSON object trees into live objects and back. Instantiate builds the objects and collects
 * their component fields in a pending list, then sets the fields, then activates the tree, so a
 * field can refer to an object anywhere in the tree and activation finds the values in place. A
 * named template is loaded through a cache and built by a nested TemplateBuilder, whose pending
 * fields are handed to the outer one. Describe writes the same format from live objects, and Clone
 * feeds that back into Instantiate.
 */
#include "engine/scene/Template.h"

#include <algorithm>
#include <map>
#include <vector>

#include "engine/assets/AssetPaths.h"
#include "engine/core/Log.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

using json = nlohmann::json;

std::vector<std::filesystem::path>& SearchRoots() {
    static std::vector<std::filesystem::path> roots;
    return roots;
}

// Keyed by the address as the caller wrote it, so "Assets/X" and "X" are two entries for one file.
// std::less<> lets Load look up a string_view without building a string.
std::map<std::string, std::shared_ptr<const json>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<const json>, std::less<>> cache;
    return cache;
}

// One component's entry, kept until the whole tree exists. The values are a copy, so they don't
// depend on the JSON document staying loaded. For fields written inside a named template, root is
// that template's own root.
struct PendingFields {
    Component* component;
    json values;
    GameObject* root;
};

}  // namespace

// How deep objects may nest inside one another, counted across the templates they name; the
// deepest real template is about ten levels.
constexpr int kMaxNesting = 64;

struct TemplateBuilder {
    std::string source;
    std::vector<PendingFields> pending;
    std::vector<std::string> including;  // the templates being built around this one, outermost first
    int depth = 0;

    GameObject* Build(const json& def, Transform* parent, GameObject* root) {
        if (!def.is_object()) {
            Log::Error("Template ", source, ": an object entry is not a JSON object");
            return nullptr;
        }
        // The root is depth 0, so levels 0 to 63 are built and an object at 64 is refused. A named
        // template takes one level more, through the inner builder's depth + 1.
        if (depth >= kMaxNesting) {
            Log::Error("Template ", source, ": objects nest deeper than ", kMaxNesting, " levels; the rest is left out");
            return nullptr;
        }
        GameObject* o = nullptr;
        if (auto t = def.find("template"); t != def.end() && t->is_string()) {
            const std::string& address = t->get_ref<const std::string&>();
            // If A names B and B names A, the builder for B has source "B" and including {"A"}, so
            // the second "A" is found and dropped. The comparison with source catches a template
            // that names itself.
            if (std::find(including.begin(), including.end(), address) != including.end() || address == source) {
                Log::Error("Template ", source, " includes \"", address, "\", which includes it again; the include is left out");
                return nullptr;
            }
            auto nested = Templates::Load(address);
            if (!nested) return nullptr;
            TemplateBuilder inner{address, {}, including, depth + 1};
            inner.including.push_back(source);
            o = inner.Build(*nested, parent, nullptr);
            // The nested template's fields go in before those ApplyObject adds for this entry, so
            // where both set the same field the entry's value is set last and wins.
            pending.insert(pending.end(), inner.pending.begin(), inner.pending.end());
            if (!o) return nullptr;
            if (!root) root = o;
        } else {
            // A name that is not text is reported with the object's other fields below.
            auto name = def.find("name");
            o = World::Current().CreateObject(name != def.end() && name->is_string() ? name->get<std::string>() : "GameObject",
                                              parent);
            MarkConstructing(o);
            if (!root) root = o;
        }
        ApplyObject(def, o, root);
        return o;
    }

    static void MarkConstructing(GameObject* o);

    // Also used on the root of a nested template, where absent keys leave the template's values as
    // they are. The first value of a wrong type ends the try block: with a bad "tag" the name is
    // set, but layer, active flag and pose are not. Components and children are still handled.
    void ApplyObject(const json& def, GameObject* o, GameObject* root) {
        try {
            if (def.contains("name")) o->name = def["name"].get<std::string>();
            if (def.contains("tag")) o->tag = def["tag"].get<std::string>();
            if (def.contains("layer")) o->layer = def["layer"].get<int>();
            if (def.contains("active")) o->SetActive(def["active"].get<bool>());
            Transform* t = o->transform();
            if (def.contains("position")) t->SetLocalPosition(def["position"].get<Vec3>());
            if (def.contains("rotation")) t->SetLocalRotation(def["rotation"].get<Quat>());
            // Comes after "rotation", so it wins when an entry has both.
            if (def.contains("euler")) t->SetLocalRotation(Quat::Euler(def["euler"].get<Vec3>()));
            if (def.contains("scale")) t->SetLocalScale(def["scale"].get<Vec3>());
        } catch (const std::exception& e) {
            Log::Error("Template ", source, ": object ", o->Path(), ": ", e.what());
        }
        if (auto cs = def.find("components"); cs != def.end()) {
            for (const json& c : *cs) AddComponent(c, o, root);
        }
        if (auto ch = def.find("children"); ch != def.end()) {
            ++depth;
            // A child that fails to build is logged and left out; its siblings go on.
            for (const json& c : *ch) Build(c, o->transform(), root);
            --depth;
        }
    }

    void AddComponent(const json& c, GameObject* o, GameObject* root) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
            Log::Error("Template ", source, ": object ", o->Path(), ": a component entry has no \"type\"");
            return;
        }
        std::string type = c["type"].get<std::string>();
        Component* comp = nullptr;
        if (type == "Transform") {
            comp = o->transform();
        } else {
            const TypeInfo* info = Registry::FindType(type);
            // An override of a template's root sets fields on the component it already has.
            for (const auto& existing : o->Components())
                if (info && Registry::TypeOf(existing.get()) == info) comp = existing.get();
            if (!comp) comp = o->AddComponentByName(type);
        }
        if (!comp) {
            Log::Error("Template ", source, ": object ", o->Path(), ": unknown component type \"", type, "\"");
            return;
        }
        if (c.contains("enabled") && c["enabled"].is_boolean()) comp->SetEnabled(c["enabled"].get<bool>());
        pending.push_back({comp, c, root});
    }

    // nlohmann::json keeps object keys sorted, so the fields of an entry are set in alphabetical
    // order, not file order. Each one has its own try, so a value that throws costs only that
    // field.
    void ApplyFields() {
        for (PendingFields& p : pending) {
            for (auto& item : p.values.items()) {
                const std::string& key = item.key();
                const json& value = item.value();
                if (key == "type" || key == "enabled") continue;
                auto where = [&] {
                    return "Template " + source + ": " + p.component->gameObject()->Path() + " " + p.component->TypeName() +
                           "." + key + ": ";
                };
                FieldContext ctx{p.root, [&](const std::string& what) { Log::Warning(where(), what); }};
                try {
                    Registry::SetField(p.component, key, value, ctx);
                } catch (const std::exception& e) {
                    Log::Error(where(), e.what());
                }
            }
        }
    }
};

namespace {

// Converts absolute references into the subtree rooted at `rootPath` into relative ones.
void RelativiseRefs(json& j, const std::string& rootPath) {
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        // With rootPath "Level/Coin", "/Level/Coin" becomes "." and "/Level/Coin/Body" becomes
        // "Body". "/Level/Coin2" stays, because the longer match needs a slash after the prefix.
        std::string prefix = "/" + rootPath;
        if (s == prefix)
            j = ".";
        else if (s.rfind(prefix + "/", 0) == 0)
            j = s.substr(prefix.size() + 1);
        return;
    }
    if (j.is_array() || j.is_object())
        for (auto& e : j) RelativiseRefs(e, rootPath);
}

}  // namespace

void TemplateBuilder::MarkConstructing(GameObject* o) { o->constructing_ = true; }

// "Assets/MyGame/Coin" becomes "MyGame/Coin.json", looked up in the search roots and then in the
// asset folder. A name with a dot, such as "Coin.v2", already has an extension for std::filesystem
// and gets no ".json".
std::optional<std::filesystem::path> Templates::ResolveAddress(std::string_view address) {
    std::string rel(address);
    if (rel.rfind("Assets/", 0) == 0) rel = rel.substr(7);
    // Joining a root with a path that starts with a slash would discard the root. The ".." test is
    // on plain text, so a name such as "a..b" is refused too.
    if (rel.find("..") != std::string::npos || (!rel.empty() && rel[0] == '/')) {
        Log::Error("Asset address \"", address, "\" leaves the asset folder");
        return std::nullopt;
    }
    std::filesystem::path relPath(rel);
    if (!relPath.has_extension()) relPath += ".json";
    for (const auto& root : SearchRoots())
        if (std::filesystem::exists(root / relPath)) return root / relPath;
    std::filesystem::path p = AssetPaths::AssetRoot() / relPath;
    if (std::filesystem::exists(p)) return p;
    return std::nullopt;
}

void Templates::AddSearchRoot(std::filesystem::path root) {
    // The newest root goes first and hides files of the same address in older ones. Cached
    // documents may have come from those, so they are dropped.
    SearchRoots().insert(SearchRoots().begin(), std::move(root));
    ClearCache();
}

void Templates::ClearSearchRoots() {
    SearchRoots().clear();
    ClearCache();
}

// Failures are not cached: a missing or malformed file is tried again at the next call. The
// returned pointer keeps its document alive after ClearCache.
std::shared_ptr<const json> Templates::Load(std::string_view address) {
    if (auto it = Cache().find(address); it != Cache().end()) return it->second;
    auto path = ResolveAddress(address);
    if (!path) {
        Log::Error("Asset \"", address, "\" not found");
        return nullptr;
    }
    auto text = ReadTextFile(*path);
    if (!text) {
        Log::Error("Asset file ", path->string(), " cannot be read");
        return nullptr;
    }
    try {
        auto parsed = std::make_shared<const json>(json::parse(*text));
        Cache()[std::string(address)] = parsed;
        return parsed;
    } catch (const json::exception& e) {  // a number beyond a double's range fails the parse too
        Log::Error("Asset file ", path->string(), " is not valid JSON: ", e.what());
        return nullptr;
    }
}

void Templates::ClearCache() { Cache().clear(); }

GameObject* Templates::Instantiate(std::string_view address, Transform* parent) {
    auto def = Load(address);
    if (!def) return nullptr;
    return Instantiate(*def, parent, address);
}

// Null means the root entry itself failed; trouble further down is logged and the rest of the tree
// is still returned.
GameObject* Templates::Instantiate(const json& definition, Transform* parent, std::string_view source) {
    TemplateBuilder b{std::string(source), {}, {}, 0};
    GameObject* root = b.Build(definition, parent, nullptr);
    if (!root) return nullptr;
    b.ApplyFields();
    World::Current().ActivateTree(root);
    return root;
}

GameObject* Templates::Clone(const GameObject* original, Transform* parent) {
    json def = Describe(original);
    RelativiseRefs(def, original->Path());
    return Instantiate(def, parent, original->name);
}

json Templates::Describe(const GameObject* o) {
    Transform* t = o->transform();
    json out = {{"name", o->name},
                {"tag", o->tag},
                {"layer", o->layer},
                {"active", o->activeSelf()},
                {"position", t->localPosition()},
                {"rotation", t->localRotation()},
                {"scale", t->localScale()}};
    json comps = json::array();
    for (const auto& c : o->Components()) {
        if (c.get() == t) continue;
        json entry = Registry::FieldsOf(c.get(), true);
        // Written after FieldsOf, so these two replace registered fields of the same name.
        entry["type"] = c->TypeName();
        entry["enabled"] = c->enabled();
        comps.push_back(std::move(entry));
    }
    out["components"] = std::move(comps);
    json children = json::array();
    for (int i = 0; i < t->childCount(); ++i) children.push_back(Describe(t->GetChild(i)->gameObject()));
    out["children"] = std::move(children);
    return out;
}

std::string Templates::SceneName(std::string_view nameOrAddress) {
    std::string s(nameOrAddress);
    std::size_t slash = s.find_last_of('/');
    if (slash != std::string::npos) s = s.substr(slash + 1);
    // "Scenes/Launcher.json" gives "Launcher". The size test keeps a bare ".json" from becoming
    // empty.
    if (s.size() > 5 && s.ends_with(".json")) s.resize(s.size() - 5);
    return s;
}

std::optional<json> Templates::LoadScene(std::string_view nameOrAddress) {
    std::string address(nameOrAddress);
    if (address.find('/') == std::string::npos) address = "Scenes/" + address;
    auto def = Load(address);
    if (!def) return std::nullopt;
    if (!def->is_object()) {
        Log::Error("Scene ", address, " is not a JSON object");
        return std::nullopt;
    }
    // A copy, so the caller can change it without touching the cached document.
    return *def;
}

void Templates::BuildScene(const json& scene, std::string_view source) {
    auto objects = scene.find("objects");
    if (objects == scene.end()) return;
    // Each entry is built, given its fields and activated before the next one is started, so the
    // order of the list matters.
    for (const json& def : *objects) Instantiate(def, nullptr, source);
}

}  // namespace engine
