#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/assets/AssetLoader.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Sprite.h"
#include "game/core/Common.h"
#include "game/core/Singleton.h"

namespace knockabout {

// Turns table ids and names into asset addresses and loads them through ResManager. Every
// operation returns at once; await the result in a routine or attach a continuation with Then().
// A missing table row or asset fails the operation (null result) with a logged message.
class GameLoader : public Singleton<GameLoader> {
public:
    using InstanceOp = AsyncOp<Ref<GameObject>>;
    using TemplateOp = AsyncOp<std::shared_ptr<const TemplateAsset>>;
    using SpriteOp = AsyncOp<std::shared_ptr<const ui::Sprite>>;
    using AudioOp = AsyncOp<std::shared_ptr<const AudioClip>>;

    // A new instance of the page template "Assets/MyGame/Prefabs/UI/<name>.json".
    std::shared_ptr<InstanceOp> LoadUI(const std::string& name);
    // A new instance of the fighter template of Player_Data row `id`.
    std::shared_ptr<InstanceOp> LoadPlayer(int id);
    // The weapon template of Weapon_Data row `id` itself; the caller instantiates it.
    std::shared_ptr<TemplateOp> LoadWeapon(int id);
    // The outfit template at Outfit_Data row `id`'s path, used as is; the caller instantiates it.
    std::shared_ptr<TemplateOp> LoadOutfits(int id);
    // The icon sprites of a table row.
    std::shared_ptr<SpriteOp> LoadPlayerIcon(int id);
    std::shared_ptr<SpriteOp> LoadWeaponIcon(int id);
    std::shared_ptr<SpriteOp> LoadOutfitIcon(int id);
    // The fight scene of Level_scene row `id` replaces the current one.
    std::shared_ptr<AsyncOpBase> LoadGameScene(int id);
    // The tutorial's fight scene replaces the current one; matchmaking loads it until the
    // tutorial is done.
    std::shared_ptr<AsyncOpBase> LoadGuideScene();
    // The clip "Assets/MyGame/Audios/<name>" (a .wav or .ogg file).
    std::shared_ptr<AudioOp> LoadAudio(const std::string& name);
    // Exists for the loader's callers; there is nothing to load by index.
    std::nullptr_t Load(int index) { return nullptr; }

    static std::string UIAddress(const std::string& name);
    static std::string AudioAddress(const std::string& name);
    static std::optional<std::string> PlayerAddress(int id);
    static std::optional<std::string> WeaponAddress(int id);
    static std::optional<std::string> OutfitAddress(int id);
    static std::optional<std::string> GameSceneAddress(int id);
    static constexpr const char* kGuideSceneAddress = "Assets/MyGame/Scenes/Guide.json";
    static constexpr int kGuideSceneFighters = 2;  // what the tutorial scene's launcher spawns, the player included
    static std::optional<std::string> PlayerIconAddress(int id);
    static std::optional<std::string> WeaponIconAddress(int id);
    static std::optional<std::string> OutfitIconAddress(int id);

private:
    static std::shared_ptr<InstanceOp> Instantiated(const std::optional<std::string>& address, const char* what);

};

}  // namespace knockabout
