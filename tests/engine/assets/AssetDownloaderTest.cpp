/*
 * Tests that asset groups are copied from a remote root into a local cache, and that asset loads
 * then see the cached copies. Most tests write a small remote tree, request a group by label and
 * tick the asset service until the operation is done, then compare cache contents, error text or
 * server request counts. The downloader is one shared instance, so its remote root has to be set
 * before a request and cleared after each test. The last two tests need no downloads: they check
 * the path rules and the manifests shipped with the game.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "engine/assets/AssetDownloader.h"
#include "engine/assets/AssetManifest.h"
#include "engine/assets/AssetPaths.h"
#include "engine/core/Log.h"
#include "tests/engine/assets/AssetFixture.h"
#include "tests/engine/assets/LoopbackServer.h"

using namespace engine;

namespace {

// Each test starts with one valid group, "fighters", served through a file URL; one of its two
// file names contains a space, so paths with spaces are covered on every successful download.
class DownloaderTest : public AssetFixture {
protected:
    void SetUp() override {
        AssetFixture::SetUp();
        Write(remote / "AssetGroups/fighters.json",
              R"({"label": "fighters", "files": ["MyGame/Prefabs/Players/A.json", "MyGame/Prefabs/Players/B c.json"]})");
        Write(remote / "MyGame/Prefabs/Players/A.json", R"({"name": "A"})");
        Write(remote / "MyGame/Prefabs/Players/B c.json", R"({"name": "B"})");
        AssetDownloader::Instance().SetRemoteRoot(UrlFetcher::FileUrl(remote.string()));
    }
    void TearDown() override {
        // The instance outlives the test, so a root left set here would carry over into whichever
        // test runs next in the process.
        AssetDownloader::Instance().SetRemoteRoot("");
        AssetFixture::TearDown();
    }

    // Ticks until the operation ends, then keeps its error text for the caller. An ASSERT cannot
    // be used in a function that returns a value, so a timeout is recorded as a failure and the
    // result is still read.
    bool Download(const std::string& label, bool force = false) {
        auto op = AssetDownloader::Instance().PreDownload(label, force);
        EXPECT_TRUE(TickUntil([&] { return op->IsDone(); }));
        error = op->Error();
        return op->Result();
    }

    static void Age(const std::filesystem::path& file, int seconds) {
        std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) - std::chrono::seconds(seconds));
    }

    std::filesystem::path Cached(const std::string& file) const { return AssetDownloader::CacheDir() / file; }

    // Overwritten by each Download call. Streaming it after EXPECT_TRUE(Download(...)) shows the
    // new text, because the message is built only once the condition has been evaluated.
    std::string error;
};

}  // namespace

TEST_F(DownloaderTest, FileRootFillsTheCacheAndLoadsPreferIt) {
    // The same asset exists in the bundled folder under another name value, so reading "A" below
    // proves that the cached copy won.
    Write(assets / "MyGame/Prefabs/Players/A.json", R"({"name": "Bundled"})");
    EXPECT_TRUE(Download("fighters")) << error;
    EXPECT_EQ(ReadTextFile(Cached("MyGame/Prefabs/Players/B c.json")), R"({"name": "B"})");
    EXPECT_EQ(Templates::Load("Assets/MyGame/Prefabs/Players/A")->at("name"), "A");
}

TEST_F(DownloaderTest, CurrentCacheIsKeptNewerRemoteIsFetchedForceFetchesAll) {
    std::filesystem::path a = remote / "MyGame/Prefabs/Players/A.json";
    // Puts the first version 100 s in the past, so the rewrite further down gets a clearly later
    // time however coarse the file clock is.
    Age(a, 100);
    ASSERT_TRUE(Download("fighters")) << error;
    // A marker in the cached copy shows whether the file was fetched again.
    auto mark = [&] {
        // Writing the marker would change the modification time, so the old time is put back and
        // the cached file looks as current as before.
        auto time = std::filesystem::last_write_time(Cached("MyGame/Prefabs/Players/A.json"));
        Write(Cached("MyGame/Prefabs/Players/A.json"), "cached");
        std::filesystem::last_write_time(Cached("MyGame/Prefabs/Players/A.json"), time);
    };
    mark();
    ASSERT_TRUE(Download("fighters")) << error;
    EXPECT_EQ(ReadTextFile(Cached("MyGame/Prefabs/Players/A.json")), "cached");

    Write(a, R"({"name": "A2"})");
    ASSERT_TRUE(Download("fighters")) << error;
    EXPECT_EQ(ReadTextFile(Cached("MyGame/Prefabs/Players/A.json")), R"({"name": "A2"})");
    EXPECT_EQ(Templates::Load("Assets/MyGame/Prefabs/Players/A")->at("name"), "A2");

    // The cache is current again at this point, so only the force flag can explain the marker
    // being replaced.
    mark();
    ASSERT_TRUE(Download("fighters", true)) << error;
    EXPECT_EQ(ReadTextFile(Cached("MyGame/Prefabs/Players/A.json")), R"({"name": "A2"})");
}

TEST_F(DownloaderTest, BadGroupsFailNamingTheCause) {
    Write(remote / "AssetGroups/holes.json", R"({"label": "holes", "files": ["MyGame/Missing.json"]})");
    Write(remote / "AssetGroups/escape.json", R"({"label": "escape", "files": ["../../escaped.txt"]})");
    Write(remote / "AssetGroups/broken.json", R"({"label": "broken", "files": [)");
    Write(remote / "escaped.txt", "outside");
    // In order: no manifest at all, a manifest listing an absent file, a path that climbs out of
    // the root, and JSON that is cut off.
    struct Case {
        std::string label;
        std::string fragment;
    } cases[] = {{"nothing", "AssetGroups/nothing.json"},
                 {"holes", "MyGame/Missing.json"},
                 {"escape", "escape.json"},
                 {"broken", "broken.json"}};
    for (const Case& c : cases) {
        EXPECT_FALSE(Download(c.label)) << c.label;
        EXPECT_NE(error.find(c.label + ": "), std::string::npos) << error;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    }
    EXPECT_TRUE(Log::Contains("leaves the asset root"));
    // Two levels above the cache folder is where "../../escaped.txt" would land if it were simply
    // joined to that folder.
    EXPECT_FALSE(std::filesystem::exists(AssetDownloader::CacheDir().parent_path().parent_path() / "escaped.txt"));
}

TEST_F(DownloaderTest, ListReportsMeanProgressAndFailsIfAnyGroupFails) {
    DownloadList list;
    list.Add(AssetDownloader::Instance().PreDownload("fighters"));
    list.Add(AssetDownloader::Instance().PreDownload("nothing"));
    auto all = list.LoadAll();
    EXPECT_FLOAT_EQ(list.PercentComplete(), 0.0f);
    std::vector<float> seen;
    ASSERT_TRUE(TickUntil([&] {
        seen.push_back(all->PercentComplete());
        return all->IsDone();
    }));
    EXPECT_FALSE(all->Result());
    EXPECT_NE(all->Error().find("nothing: "), std::string::npos);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    // One group finished at 1 and the other failed at 0, so the mean is (1 + 0) / 2 = 0.5.
    EXPECT_FLOAT_EQ(list.PercentComplete(), 0.5f) << "a failed group stays where it stopped";
    // An empty list succeeds at once, without a tick.
    EXPECT_TRUE(DownloadList().LoadAll()->Result());
}

TEST_F(DownloaderTest, FileRootDeliversOneWholeGroupPerTickWhateverItsSize) {
    std::string files;
    for (int i = 0; i < 40; ++i) {
        std::string file = "MyGame/Many/" + std::to_string(i) + ".json";
        Write(remote / file, "{}");
        // Puts a comma before every entry except the first, which keeps the JSON array valid.
        files += (i ? ",\"" : "\"") + file + "\"";
    }
    Write(remote / "AssetGroups/many.json", R"({"label": "many", "files": [)" + files + "]}");
    auto many = AssetDownloader::Instance().PreDownload("many");
    auto fighters = AssetDownloader::Instance().PreDownload("fighters");
    // The first tick completes all 40 files of the group requested first and leaves the second
    // group pending; the next tick completes that one.
    AssetService::Tick();
    EXPECT_TRUE(many->Succeeded());
    EXPECT_FALSE(fighters->IsDone());
    AssetService::Tick();
    EXPECT_TRUE(fighters->Succeeded());
}

TEST_F(DownloaderTest, HttpRootRetriesAfterFailureAndRevalidatesTheCache) {
    LoopbackServer server(remote);
    AssetDownloader::Instance().SetRemoteRoot(server.Url());
    server.FailNext("MyGame/Prefabs/Players/B c.json", 1);
    EXPECT_FALSE(Download("fighters"));
    EXPECT_NE(error.find("503"), std::string::npos) << error;
    ASSERT_TRUE(Download("fighters")) << error;
    EXPECT_EQ(ReadTextFile(Cached("MyGame/Prefabs/Players/B c.json")), R"({"name": "B"})");
    ASSERT_TRUE(Download("fighters")) << error;
    // The three downloads get 503, 200 and 304 for this file: the failure is not counted as a 200,
    // and the last request finds the cached copy still valid.
    EXPECT_EQ(server.Count("MyGame/Prefabs/Players/B c.json", 200), 1);
    EXPECT_EQ(server.Count("MyGame/Prefabs/Players/B c.json", 304), 1);
}

TEST(AssetManifestTest, PathsMustStayInsideTheRoot) {
    for (const char* bad : {"", "/etc/passwd", "../x", "a/../../x", "a//b", "a\\b", "./a", "a/."})
        EXPECT_FALSE(AssetManifest::IsSafeRelativePath(bad)) << bad;
    // "..d" is an ordinary name that merely begins with dots, so only a whole ".." segment may be
    // refused.
    for (const char* good : {"a", "MyGame/Prefabs/Players/Player_1.json", "a/b c/..d"})
        EXPECT_TRUE(AssetManifest::IsSafeRelativePath(good)) << good;
}

// Adding or removing an asset in a listed folder without regenerating its manifest fails here.
TEST(AssetManifestTest, BundledManifestsListExactlyTheFilesOfTheirFolders) {
    std::filesystem::path root = KNOCKABOUT_ASSETS;
    int manifests = 0;
    for (const auto& entry : std::filesystem::directory_iterator(root / AssetManifest::kFolder)) {
        auto text = ReadTextFile(entry.path());
        ASSERT_TRUE(text);
        auto manifest = AssetManifest::Parse(*text, entry.path().string());
        ASSERT_TRUE(manifest) << entry.path();
        EXPECT_EQ(entry.path().stem(), manifest->label);
        EXPECT_EQ(manifest->files, manifest->ListFiles(root))
            << entry.path() << " is out of date: run build/ci/tools/make_asset_groups";
        ++manifests;
    }
    // With an empty manifest folder the loop would check nothing and the test would pass.
    EXPECT_GT(manifests, 0);
}
