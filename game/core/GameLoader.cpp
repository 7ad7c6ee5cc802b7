/*
 * Builds asset addresses from names and table rows and starts the matching asynchronous loads.
 * Address helpers that need a row return an empty optional when it is missing, and the load
 * methods turn that into a failed operation, so callers handle a bad id and a failed load in the
 * same way. Pages and fighters go one step further through Instantiated and arrive as new objects,
 * while weapons, outfits, icons and sounds arrive as shared assets.
 */
#include "game/core/GameLoader.h"

#include <filesystem>

#include "game/core/Level_sceneMgr.h"
#include "game/core/Outfit_DataMgr.h"
#include "game/core/Player_DataMgr.h"
#include "game/core/ResManager.h"
#include "game/core/Weapon_DataMgr.h"

namespace knockabout {
namespace {

// Templates and scenes are JSON files.
constexpr const char* kTemplateFileExtension = ".json";
constexpr const char* kSceneFileExtension = ".json";
// Icons are PNG files; the tables name them without the extension.
constexpr const char* kImageFileExtension = ".png";

std::string IconAddress(const std::string& folder, const std::string& icon) {
    std::string address = "Assets/MyGame/Textures/UI/" + folder + "/" + icon;
    // An icon named "hat" gets ".png" added, while "hat.png" stays as it is. Anything after a dot
    // in the name counts as an extension, so "hat.v2" gets nothing added.
    if (std::filesystem::path(icon).extension().empty()) address += kImageFileExtension;
    return address;
}

// Passes the row through unchanged and only logs when it is null, so each caller still has to
// check the result before using it.
template <class Bean>
const Bean* Row(const Bean* bean, const char* table, int id) {
    if (!bean) Log::Error("GameLoader: ", table, " has no row ", id);
    return bean;
}

// The common path of all single-asset loads. An empty address yields an operation that has already
// failed, so the caller always gets an operation to wait on and never a null pointer.
template <class T>
std::shared_ptr<AsyncOp<std::shared_ptr<const T>>> Asset(const std::optional<std::string>& address, const char* what) {
    if (!address) return AsyncOp<std::shared_ptr<const T>>::Failed(std::string(what) + ": no table row");
    return ResManager::Instance().LoadAssetAsync<T>(*address);
}

}  // namespace

std::string GameLoader::UIAddress(const std::string& name) {
    return "Assets/MyGame/Prefabs/UI/" + name + kTemplateFileExtension;
}

std::string GameLoader::AudioAddress(const std::string& name) { return "Assets/MyGame/Audios/" + name; }

// The path is joined to the folder as the table gives it, without adding an extension, so the Path
// column has to carry its own.
std::optional<std::string> GameLoader::PlayerAddress(int id) {
    auto* row = Row(Player_DataMgr::instance().GetDataById(id), "Player_Data", id);
    if (!row) return std::nullopt;
    return "Assets/MyGame/Prefabs/Players/" + row->Path;
}

std::optional<std::string> GameLoader::WeaponAddress(int id) {
    auto* row = Row(Weapon_DataMgr::instance().GetDataById(id), "Weapon_Data", id);
    if (!row) return std::nullopt;
    return "Assets/MyGame/Prefabs/Weapon/" + row->Path;
}

std::optional<std::string> GameLoader::OutfitAddress(int id) {
    auto* row = Row(Outfit_DataMgr::instance().GetDataById(id), "Outfit_Data", id);
    if (!row) return std::nullopt;
    return row->Path;
}

// Unlike the fighter and weapon paths, the scene's Path column is written without ".json", because
// it is added here.
std::optional<std::string> GameLoader::GameSceneAddress(int id) {
    auto* row = Row(Level_sceneMgr::instance().GetDataById(id), "Level_scene", id);
    if (!row) return std::nullopt;
    return "Assets/MyGame/Scenes/" + row->Path + kSceneFileExtension;
}

std::optional<std::string> GameLoader::PlayerIconAddress(int id) {
    auto* row = Row(Player_DataMgr::instance().GetDataById(id), "Player_Data", id);
    if (!row) return std::nullopt;
    return IconAddress("player_icon", row->Icon);
}

std::optional<std::string> GameLoader::WeaponIconAddress(int id) {
    auto* row = Row(Weapon_DataMgr::instance().GetDataById(id), "Weapon_Data", id);
    if (!row) return std::nullopt;
    return IconAddress("weapon_icon", row->Icon);
}

std::optional<std::string> GameLoader::OutfitIconAddress(int id) {
    auto* row = Row(Outfit_DataMgr::instance().GetDataById(id), "Outfit_Data", id);
    if (!row) return std::nullopt;
    return IconAddress("outfit_icon", row->Icon);
}

std::shared_ptr<GameLoader::InstanceOp> GameLoader::LoadUI(const std::string& name) {
    return Instantiated(UIAddress(name), "LoadUI");
}

std::shared_ptr<GameLoader::InstanceOp> GameLoader::LoadPlayer(int id) {
    return Instantiated(PlayerAddress(id), "LoadPlayer");
}

std::shared_ptr<GameLoader::TemplateOp> GameLoader::LoadWeapon(int id) { return Asset<TemplateAsset>(WeaponAddress(id), "LoadWeapon"); }

std::shared_ptr<GameLoader::TemplateOp> GameLoader::LoadOutfits(int id) {
    return Asset<TemplateAsset>(OutfitAddress(id), "LoadOutfits");
}

std::shared_ptr<GameLoader::SpriteOp> GameLoader::LoadPlayerIcon(int id) {
    return Asset<ui::Sprite>(PlayerIconAddress(id), "LoadPlayerIcon");
}

std::shared_ptr<GameLoader::SpriteOp> GameLoader::LoadWeaponIcon(int id) {
    return Asset<ui::Sprite>(WeaponIconAddress(id), "LoadWeaponIcon");
}

std::shared_ptr<GameLoader::SpriteOp> GameLoader::LoadOutfitIcon(int id) {
    return Asset<ui::Sprite>(OutfitIconAddress(id), "LoadOutfitIcon");
}

std::shared_ptr<GameLoader::AudioOp> GameLoader::LoadAudio(const std::string& name) {
    return Asset<AudioClip>(AudioAddress(name), "LoadAudio");
}

std::shared_ptr<AsyncOpBase> GameLoader::LoadGameScene(int id) {
    auto address = GameSceneAddress(id);
    // The value type of this failed operation does not matter, since callers see it only as
    // AsyncOpBase.
    if (!address) return AsyncOp<bool>::Failed("LoadGameScene: Level_scene has no row " + std::to_string(id));
    return ResManager::Instance().LoadSceneAsync(*address);
}

std::shared_ptr<AsyncOpBase> GameLoader::LoadGuideScene() {
    return ResManager::Instance().LoadSceneAsync(kGuideSceneAddress);
}

// Chains two steps into one operation: the template is loaded, then an instance is made from it.
// The returned operation is separate from the template's and finishes only when the instance
// exists or either step has failed.
std::shared_ptr<GameLoader::InstanceOp> GameLoader::Instantiated(const std::optional<std::string>& address,
                                                                 const char* what) {
    auto result = std::make_shared<InstanceOp>();
    // The continuation captures the shared pointer by value, which keeps the result alive until
    // the load ends even if the caller drops its own copy.
    Asset<TemplateAsset>(address, what)->Then([result, what](const TemplateOp& loaded) {
        // A missing row, which arrives as an empty address, also ends here as a null result; the
        // prefix tells which load failed.
        if (!loaded.Result()) return result->Fail(std::string(what) + ": " + loaded.Error());
        GameObject* instance = loaded.Result()->Instantiate();
        if (!instance) {
            Log::Error("GameLoader: ", what, ": ", loaded.Result()->address, " cannot be instantiated");
            return result->Fail(loaded.Result()->address + " cannot be instantiated");
        }
        result->Complete(Ref<GameObject>(instance));
    });
    return result;
}

}  // namespace knockabout
