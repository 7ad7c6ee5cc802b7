#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class GameObject;
class Transform;

// Templates and scenes are JSON trees of objects:
//   {"name": "Coin", "tag": "Untagged", "layer": 0, "active": true,
//    "position": [0, 0, 0], "rotation": [0, 0, 0, 1] or "euler": [0, 90, 0], "scale": [1, 1, 1],
//    "components": [{"type": "Rigidbody", "enabled": true, "mass": 2}],
//    "children": [ ... ]}
// An entry may instead name another template, {"template": "Assets/MyGame/Prefabs/X", ...}, and
// override its name, tag, layer, active flag and transform, set fields of its root components
// (an entry whose type the root already has) and add components and children.
// A scene is {"objects": [ ... ], ...scene settings read by engine systems}.
class Templates {
public:
    // "Assets/MyGame/Prefabs/X" names <root>/MyGame/Prefabs/X.json under the first search root
    // that has it (the download cache, then the asset folder).
    static std::optional<std::filesystem::path> ResolveAddress(std::string_view address);
    static void AddSearchRoot(std::filesystem::path root);
    static void ClearSearchRoots();
    // Parsed and cached; null (and logged with the file and the parse error) when unreadable.
    static std::shared_ptr<const nlohmann::json> Load(std::string_view address);
    static void ClearCache();

    static GameObject* Instantiate(std::string_view address, Transform* parent = nullptr);
    // `source` names the definition in error messages.
    static GameObject* Instantiate(const nlohmann::json& definition, Transform* parent = nullptr,
                                   std::string_view source = "(inline)");
    // A copy of a live object tree; references inside the tree point into the copy.
    static GameObject* Clone(const GameObject* original, Transform* parent = nullptr);
    // The object tree with every registered field a template can set, in the template format.
    static nlohmann::json Describe(const GameObject* object);

    // A scene by name ("Launcher" is Scenes/Launcher.json) or by address.
    static std::optional<nlohmann::json> LoadScene(std::string_view nameOrAddress);
    static std::string SceneName(std::string_view nameOrAddress);
    static void BuildScene(const nlohmann::json& scene, std::string_view source);
};

}  // namespace engine
