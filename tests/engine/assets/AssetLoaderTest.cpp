/*
 * Checks how asset and scene loads go forward as a World runs its frames, and what their
 * operations report on the way. The fixture writes small JSON prefabs and two scenes into the
 * temporary asset folder. Each test then creates a World, starts loads through the shared
 * AssetLoader and steps Frame by hand, so it decides exactly when a load may finish.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetDownloader.h"
#include "engine/assets/AssetLoader.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "tests/engine/assets/AssetFixture.h"

using namespace engine;

namespace {

class AssetLoaderTest : public AssetFixture {
protected:
    void SetUp() override {
        AssetFixture::SetUp();
        Time::Reset();
        // Box refers to Lid through a nested template, so loading Box also covers loading what a
        // prefab depends on.
        Write(assets / "MyGame/Prefabs/Box.json", R"({"name": "Box", "children": [{"template": "Assets/MyGame/Prefabs/Lid"}]})");
        Write(assets / "MyGame/Prefabs/Lid.json", R"({"name": "Lid"})");
        std::string objects;
        for (int i = 0; i < 9; ++i) {
            Write(assets / ("MyGame/Prefabs/Part" + std::to_string(i) + ".json"), R"({"name": "Part"})");
            // Each pass adds an entry such as {"template": "Assets/MyGame/Prefabs/Part0"} and a
            // comma; the Box entry below closes the list, so no comma is left at its end.
            objects += R"({"template": "Assets/MyGame/Prefabs/Part)" + std::to_string(i) + "\"},";
        }
        Write(assets / "Scenes/Arena.json", R"({"objects": [)" + objects + R"({"template": "Assets/MyGame/Prefabs/Box"}]})");
        Write(assets / "Scenes/Empty.json", R"({"objects": [{"name": "Marker"}]})");
    }
};

}  // namespace

TEST_F(AssetLoaderTest, AssetsFinishOnALaterTickAndTheCacheSharesThem) {
    World world;
    auto& loader = AssetLoader::Instance();
    auto first = loader.LoadAssetAsync<TemplateAsset>("Assets/MyGame/Prefabs/Box");
    auto second = loader.LoadAssetAsync<TemplateAsset>("Assets/MyGame/Prefabs/Box");
    auto uncached = loader.LoadAssetAsync<TemplateAsset>("Assets/MyGame/Prefabs/Box", false);
    auto missing = loader.LoadAssetAsync<TemplateAsset>("Assets/MyGame/Prefabs/Nope");
    int continued = 0;
    first->Then([&](const auto& op) { continued += op.Succeeded(); });
    // The load isn't finished inside the call that starts it, which leaves the caller time to
    // attach Then.
    EXPECT_FALSE(first->IsDone());
    world.Frame(0.02f);
    ASSERT_TRUE(first->Succeeded());
    EXPECT_EQ(continued, 1);
    // Two cached loads of one address share a single object, while passing false gives a separate
    // one.
    EXPECT_EQ(first->Result(), second->Result());
    EXPECT_NE(first->Result(), uncached->Result());
    EXPECT_TRUE(missing->IsDone());
    EXPECT_FALSE(missing->Succeeded());
    EXPECT_EQ(missing->Result(), nullptr);
    EXPECT_NE(missing->Error().find("Assets/MyGame/Prefabs/Nope"), std::string::npos);

    GameObject* a = first->Result()->Instantiate();
    GameObject* b = first->Result()->Instantiate();
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->transform()->Find("Lid")->gameObject()->name, "Lid");
}

TEST_F(AssetLoaderTest, SceneLoadReportsProgressAndWaitsForActivation) {
    World world;
    ASSERT_TRUE(world.LoadSceneNow("Empty"));
    // With false the scene is loaded but not entered: IsDone then means ready, and the world stays
    // in Empty until Activate.
    auto op = AssetLoader::Instance().LoadSceneAsync("Arena", false);
    std::vector<float> progress;
    for (int frame = 0; frame < 20 && !op->IsDone(); ++frame) {
        world.Frame(0.02f);
        progress.push_back(op->PercentComplete());
    }
    ASSERT_TRUE(op->IsDone());
    EXPECT_TRUE(op->IsLoaded());
    // Nine parts, Box and its nested Lid make the eleven; three or more samples show that the work
    // is spread over frames.
    EXPECT_GE(progress.size(), 3u) << "eleven templates take several frames";
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_GT(progress.front(), 0.0f);
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    // One more frame after the load has ended shows that the scene doesn't switch by itself.
    world.Frame(0.02f);
    EXPECT_EQ(world.ActiveSceneName(), "Empty");

    op->Activate();
    world.Frame(0.02f);
    EXPECT_EQ(world.ActiveSceneName(), "Arena");
    // Marker belongs to Empty and must be gone. Lid is reached only through Box, so finding it
    // shows that nested templates were built too.
    EXPECT_EQ(world.FindByName("Marker"), nullptr);
    EXPECT_NE(world.FindByName("Lid"), nullptr);
    world.Frame(0.02f);
    EXPECT_TRUE(op->IsActivated());
}

TEST_F(AssetLoaderTest, SceneLoadWithActivationIsDoneOnceInPlace) {
    World world;
    auto op = AssetLoader::Instance().LoadSceneAsync("Assets/Scenes/Empty", true);
    auto missing = AssetLoader::Instance().LoadSceneAsync("NoSuchScene", true);
    // The cap of 10 frames makes a load that doesn't end fail at the ASSERT below instead of
    // hanging.
    for (int frame = 0; frame < 10 && !op->IsDone(); ++frame) world.Frame(0.02f);
    ASSERT_TRUE(op->Succeeded());
    EXPECT_TRUE(op->IsActivated());
    EXPECT_EQ(world.ActiveSceneName(), "Empty");
    EXPECT_TRUE(missing->IsDone());
    EXPECT_NE(missing->Error().find("NoSuchScene"), std::string::npos);
}

TEST_F(AssetLoaderTest, DownloadCacheComesBeforeTheAssetFolder) {
    World world;
    // Both folders now hold Lid under the same relative path, and the differing names tell which
    // one was read.
    Write(AssetDownloader::CacheDir() / "MyGame/Prefabs/Lid.json", R"({"name": "CachedLid"})");
    auto op = AssetLoader::Instance().LoadAssetAsync<TemplateAsset>("Assets/MyGame/Prefabs/Lid");
    world.Frame(0.02f);
    ASSERT_TRUE(op->Succeeded());
    EXPECT_EQ(op->Result()->definition->at("name"), "CachedLid");
}

TEST_F(AssetLoaderTest, LoadsStillUnderWayEndWithTheirWorld) {
    auto& loader = AssetLoader::Instance();
    // Held outside the inner scope, so the operation outlives its World and can still be asked for
    // its state.
    std::shared_ptr<AsyncOp<std::shared_ptr<const TemplateAsset>>> orphan;
    int continued = 0;
    {
        World gone;
        orphan = loader.LoadAssetAsync<TemplateAsset>("Assets/MyGame/Prefabs/Box");
        orphan->Then([&](const auto& op) { continued += op.Result()->Instantiate() != nullptr; });
    }
    World next;
    auto fresh = loader.LoadAssetAsync<TemplateAsset>("Assets/MyGame/Prefabs/Lid");
    // This frame completes `fresh`; had `orphan` been carried over, its Then could build a Box in
    // the new world.
    next.Frame(0.02f);
    EXPECT_TRUE(fresh->Succeeded());
    EXPECT_FALSE(orphan->IsDone());
    EXPECT_EQ(continued, 0);
    EXPECT_EQ(next.FindByPath("Box"), nullptr) << "nothing of the old world's loads appears in the next one";
}
