/*
 * Checks that GameLoader turns ids into addresses through the tables and loads what they name
 * through ResManager. The fixture writes small templates and a scene into a private download
 * cache, so results don't depend on the real prefabs. Loads return operation objects; tests keep
 * them and step the World until they are done, then inspect the results. The back end is chosen by
 * a shared setting, which TearDown puts back.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetDownloader.h"
#include "engine/assets/AssetPaths.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/gfx/Image.h"
#include "engine/scene/Template.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "game/core/GameLoader.h"
#include "game/core/ResManager.h"

using namespace knockabout;

namespace {

// The real tables and asset folder; the templates under test sit in a fresh download cache,
// which loads search first.
class GameLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        saved_ = AssetPaths::DataDir();
        // Process id and test name keep runs in parallel out of each other's folder; the next step
        // removes what an earlier run with the same name left.
        data_ = std::filesystem::temp_directory_path() /
                ("knockabout_loader_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(data_);
        AssetPaths::SetDataDir(data_);
        AssetDownloader::UseCacheForLoads();
        // Both caches are emptied here and again in TearDown, because a template kept from another
        // test would be served in place of the files written below.
        Templates::ClearCache();
        AssetLoader::Instance().ClearCache();
        Cache("MyGame/Prefabs/Players/Player_1.json", R"({"name": "Player_1", "children": [{"name": "Vek_Root"}]})");
        Cache("MyGame/Prefabs/Weapon/Weapon_Pan.json", R"({"name": "Weapon_Pan"})");
        Cache("MyGame/Prefabs/UI/UITest.json", R"({"name": "UITest"})");
        Cache("MyGame/Scenes/Level_1.json", R"({"objects": [{"name": "born_points"}]})");
    }
    void TearDown() override {
        // Two tests switch the back end on this shared object, so the setting has to be restored
        // for the tests that follow.
        ResManager::Instance().loadType = LoadType::HostSdk;
        AssetPaths::SetDataDir(saved_);
        Templates::ClearCache();
        AssetLoader::Instance().ClearCache();
        std::filesystem::remove_all(data_);
    }

    // A failed ASSERT leaves only this helper, not the calling SetUp, and requires the void return
    // type.
    static void Cache(const std::string& file, const std::string& text) {
        ASSERT_TRUE(WriteFileAtomically(AssetDownloader::CacheDir() / file, text));
    }

    template <class Op>
    void Finish(const std::shared_ptr<Op>& op) {
        // Steps at most ten frames of 0.02 seconds, so a load that hangs fails the test instead of
        // blocking it. An operation that is already done costs no frame.
        for (int frame = 0; frame < 10 && !op->IsDone(); ++frame) world.Frame(0.02f);
        ASSERT_TRUE(op->IsDone());
    }

    World world;

private:
    std::filesystem::path saved_;
    std::filesystem::path data_;
};

}  // namespace

TEST_F(GameLoaderTest, PlayersAndPagesAreNewInstancesWeaponsTheSharedTemplate) {
    auto& loader = GameLoader::Instance();
    auto p1 = loader.LoadPlayer(1), p2 = loader.LoadPlayer(1);
    auto w1 = loader.LoadWeapon(1), w2 = loader.LoadWeapon(1);
    auto page = loader.LoadUI("UITest");
    // Only the later request of each pair is waited for; the checks on p1 and w1 below therefore
    // also expect the earlier ones to have finished by then.
    Finish(p2);
    Finish(w2);
    Finish(page);
    ASSERT_TRUE(p1->Result() && p2->Result());
    EXPECT_NE(p1->Result().Get(), p2->Result().Get());
    EXPECT_EQ(p1->Result()->name, "Player_1");
    EXPECT_NE(p1->Result()->transform()->Find("Vek_Root"), nullptr);
    ASSERT_TRUE(w1->Result());
    // Both requests yield the same template, so a change made to it by one caller would be seen by
    // the other.
    EXPECT_EQ(w1->Result(), w2->Result());
    EXPECT_EQ(w1->Result()->address, "Assets/MyGame/Prefabs/Weapon/Weapon_Pan");
    EXPECT_EQ(world.FindByName("Weapon_Pan"), nullptr) << "the caller instantiates weapons";
    EXPECT_EQ(page->Result()->name, "UITest");
}

// Pages and scenes carry a .json ending and icons .png, while players, weapons, outfits and audio
// have none. The names come from table rows, not from the id alone: weapon 3 gives Weapon_Gun.
TEST_F(GameLoaderTest, AddressesFollowTheTables) {
    EXPECT_EQ(GameLoader::UIAddress("main"), "Assets/MyGame/Prefabs/UI/main.json");
    EXPECT_EQ(GameLoader::AudioAddress("BGM_main"), "Assets/MyGame/Audios/BGM_main");
    EXPECT_EQ(GameLoader::PlayerAddress(2), "Assets/MyGame/Prefabs/Players/Player_2");
    EXPECT_EQ(GameLoader::WeaponAddress(3), "Assets/MyGame/Prefabs/Weapon/Weapon_Gun");
    EXPECT_EQ(GameLoader::OutfitAddress(1), "Assets/MyGame/Prefabs/Outfits/Hat_1");
    EXPECT_EQ(GameLoader::GameSceneAddress(1), "Assets/MyGame/Scenes/Level_1.json");
    EXPECT_EQ(GameLoader::PlayerIconAddress(1), "Assets/MyGame/Textures/UI/player_icon/player_1.png");
    EXPECT_EQ(GameLoader::WeaponIconAddress(2), "Assets/MyGame/Textures/UI/weapon_icon/weapon_2.png");
    EXPECT_EQ(GameLoader::OutfitIconAddress(3), "Assets/MyGame/Textures/UI/outfit_icon/outfit_3.png");
    // Id 0 yields no operation at all, whereas an id without a row, such as player 999, yields a
    // finished one with an empty result.
    EXPECT_EQ(GameLoader::Instance().Load(0), nullptr);
}

TEST_F(GameLoaderTest, IconsAreSpritesEachShopSlotCanWaitFor) {
    std::filesystem::path icon = AssetDownloader::CacheDir() / "MyGame/Textures/UI/weapon_icon/weapon_1.png";
    std::filesystem::create_directories(icon.parent_path());
    ASSERT_TRUE(Image::Solid(8, 4, 0xFF8800FF).SavePng(icon.string()));
    std::vector<int> shown;
    // The callback may run after the loop has moved on, so it takes id by copy. The list is
    // captured by reference and must outlive the loads. Row 999 does not exist and must add
    // nothing.
    for (int id : {1, 999}) GameLoader::Instance().LoadWeaponIcon(id)->Then([&, id](const auto& op) {
        if (op.Result()) shown.push_back(id);
    });
    auto icon1 = GameLoader::Instance().LoadWeaponIcon(1);
    Finish(icon1);
    ASSERT_TRUE(icon1->Result());
    EXPECT_EQ(icon1->Result()->PixelWidth(), 8);
    EXPECT_EQ(shown, std::vector<int>{1});
}

TEST_F(GameLoaderTest, MissingRowsAndAssetsFailWithALoggedReason) {
    auto& loader = GameLoader::Instance();
    auto noRow = loader.LoadPlayer(999);
    // Goes straight to ResManager to separate a missing asset from a missing table row.
    auto noAsset = ResManager::Instance().LoadAssetAsync<TemplateAsset>("Assets/MyGame/Prefabs/Outfits/Nothing");
    auto noScene = loader.LoadGameScene(999);
    Finish(noAsset);
    EXPECT_TRUE(noRow->IsDone());
    EXPECT_FALSE(noRow->Result());
    EXPECT_TRUE(Log::Contains("Player_Data has no row 999"));
    EXPECT_FALSE(noAsset->Succeeded());
    EXPECT_EQ(noAsset->Result(), nullptr);
    EXPECT_TRUE(Log::Contains("ResManager: Assets/MyGame/Prefabs/Outfits/Nothing"));
    EXPECT_TRUE(noScene->IsDone());
    EXPECT_FALSE(noScene->Succeeded());
}

TEST_F(GameLoaderTest, GameSceneReplacesTheCurrentSceneThroughEitherBackEnd) {
    for (LoadType type : {LoadType::HostSdk, LoadType::EngineAssets}) {
        ASSERT_TRUE(world.LoadSceneNow("Assets/MyGame/Scenes/Level_1"));
        // The scene loaded first already has born_points, so it is this object's disappearance
        // that proves the scene was replaced.
        GameObject::Create("Leftover");
        ResManager::Instance().loadType = type;
        auto op = GameLoader::Instance().LoadGameScene(1);
        Finish(op);
        EXPECT_TRUE(op->Succeeded());
        EXPECT_EQ(world.FindByName("Leftover"), nullptr);
        EXPECT_NE(world.FindByName("born_points"), nullptr);
    }
}

TEST_F(GameLoaderTest, EngineBackEndLoadsAtOnceAndAnUnknownOneGivesNone) {
    auto& res = ResManager::Instance();
    res.loadType = LoadType::EngineAssets;
    auto now = res.LoadAssetAsync<TemplateAsset>("Assets/MyGame/Prefabs/Weapon/Weapon_Pan");
    EXPECT_TRUE(now->Succeeded());
    // A value matching neither back end must still give a finished operation with a null result,
    // so callers can wait on it as usual.
    res.loadType = static_cast<LoadType>(7);
    auto none = res.LoadAssetAsync<TemplateAsset>("Assets/MyGame/Prefabs/Weapon/Weapon_Pan");
    EXPECT_TRUE(none->IsDone());
    EXPECT_EQ(none->Result(), nullptr);
}
