// Hostile values in the files the engine loads (templates, scenes, manifests, preferences): each
// ends in a running game with a logged reason, never an exception out of the loader, a wrapped
// number or a stack overflow.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/AssetManifest.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "tests/engine/assets/AssetFixture.h"

using namespace engine;
using nlohmann::json;

namespace {

// The defaults differ from zero, so a field left alone can be told from one that was reset.
struct Gauge : Component {
    int count = 5;
    float speed = 1.5f;
    std::vector<int> ids{7};
};

// The names given here are the keys a template uses and the ones that appear in log lines.
KNOCKABOUT_COMPONENT(Gauge) {
    r.Field("count", &Gauge::count);
    r.Field("speed", &Gauge::speed);
    r.Field("ids", &Gauge::ids);
}

// The base SetUp runs first because it prepares the assets folder; clearing the log afterwards
// keeps its lines out of the checks.
class HostileAssets : public AssetFixture {
protected:
    void SetUp() override {
        AssetFixture::SetUp();
        Log::Clear();
    }
    World world;
};

}  // namespace

TEST_F(HostileAssets, TemplateNumbersAreRefusedOrClampedWithTheFileAndMember) {
    // One bad value for one field; value is pasted into the template as raw JSON, so a string
    // brings its own quotes.
    struct Case {
        const char* field;
        const char* value;
        const char* holds;   // the field afterwards
        const char* logged;  // part of the log line
    };
    // Two outcomes are expected. A number of the right kind but out of range is clamped to the
    // nearest limit, also inside a list; a wrong type or a fraction for a whole number leaves the
    // default in place. One bad element makes the whole list keep its default: [1, false] leaves
    // [7].
    const Case cases[] = {
        {"count", "3000000000", "2147483647", "Gauge.count: 3000000000 is out of range; clamped to 2147483647"},
        {"count", "-1e300", "-2147483648", "Gauge.count: -1e+300 is out of range"},
        {"count", "true", "5", "Gauge.count: expected a number, found true"},
        {"count", "2.5", "5", "Gauge.count: expected a whole number, found the fraction 2.5"},
        {"count", "\"9\"", "5", "Gauge.count: expected a number, found \"9\""},
        {"speed", "1e39", "3.4028234663852886e+38", "Gauge.speed: 1e+39 is out of range"},
        {"speed", "[1]", "1.5", "Gauge.speed: expected a number"},
        {"ids", "[1, false]", "[7]", "Gauge.ids: expected a number, found false"},
        {"ids", "[1, 5000000000]", "[1,2147483647]", "Gauge.ids: [1,5000000000] is out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.value);
        Log::Clear();
        Write(assets / "Thing.json", std::string(R"({"name": "Thing", "components": [{"type": "Gauge", ")") + c.field +
                                          "\": " + c.value + "}]}");
        // All cases write the same path, so without this a template cached from an earlier case
        // could be used again.
        Templates::ClearCache();
        GameObject* thing = Templates::Instantiate(std::string_view("Assets/Thing"));
        ASSERT_NE(thing, nullptr);
        // Compared as JSON text, where the largest float appears widened to a double:
        // 3.4028234663852886e+38.
        EXPECT_EQ(Registry::FieldsOf(thing->GetComponent<Gauge>())[c.field].dump(), c.holds);
        EXPECT_TRUE(Log::Contains(std::string("Template Assets/Thing: Thing ") + c.logged));
    }

    // A vector component too large for a float keeps the position it had.
    Write(assets / "Placed.json", R"({"name": "Placed", "position": [1, 1e39, 0]})");
    GameObject* placed = Templates::Instantiate(std::string_view("Assets/Placed"));
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->transform()->localPosition().y, 0.0f);
    EXPECT_TRUE(Log::Contains("component 1 is 1e+39, too large for a float"));
}

TEST_F(HostileAssets, NumbersBeyondADoubleFailTheFileNotTheGame) {
    // 1e400 exceeds even a double, whose limit is near 1.8e308, so parsing itself fails and no
    // object is made. The 1e39 used above still parses and is only refused when it is turned into
    // a float.
    Write(assets / "Huge.json", R"({"name": "Huge", "position": [1e400, 0, 0]})");
    EXPECT_EQ(Templates::Instantiate(std::string_view("Assets/Huge")), nullptr);
    EXPECT_TRUE(Log::Contains("is not valid JSON"));

    Write(assets / "Scenes" / "Broken.json", R"({"objects": [], "gravity": -1e400})");
    EXPECT_FALSE(Templates::LoadScene("Broken").has_value());

    // The second argument is only a label for the source; it turns up in the log line checked
    // below.
    EXPECT_FALSE(AssetManifest::Parse(R"({"label": "ui", "files": [], "version": 1e400})", "remote ui.json"));
    EXPECT_TRUE(Log::Contains("Asset group manifest remote ui.json is not valid JSON"));
}

TEST_F(HostileAssets, IncludeCyclesAndDeepNestingAreRefused) {
    // One template that includes itself and two that include each other, as a check against the
    // direct parent alone would miss the second kind.
    Write(assets / "Self.json", R"({"name": "Self", "children": [{"template": "Assets/Self"}]})");
    Write(assets / "Ping.json", R"({"name": "Ping", "children": [{"template": "Assets/Pong"}]})");
    Write(assets / "Pong.json", R"({"name": "Pong", "children": [{"template": "Assets/Ping"}]})");
    GameObject* self = Templates::Instantiate(std::string_view("Assets/Self"));
    ASSERT_NE(self, nullptr);
    // Only the child that closes the cycle is dropped; the object around it is still built.
    EXPECT_EQ(self->transform()->childCount(), 0);
    EXPECT_TRUE(Log::Contains("Template Assets/Self includes \"Assets/Self\", which includes it again"));
    GameObject* ping = Templates::Instantiate(std::string_view("Assets/Ping"));
    ASSERT_NE(ping, nullptr);
    ASSERT_EQ(ping->transform()->childCount(), 1);
    EXPECT_EQ(ping->transform()->GetChild(0)->childCount(), 0) << "Pong is built once, its Ping is left out";
    EXPECT_TRUE(Log::Contains("Template Assets/Pong includes \"Assets/Ping\", which includes it again"));

    // Ten thousand levels of children: cut at the bound, no stack overflow.
    std::string deep;
    // Each round opens an object and its child list, and the second loop closes them, which gives
    // 10001 nested objects with {} as the innermost.
    for (int i = 0; i < 10000; ++i) deep += R"({"name": "n", "children": [)";
    deep += "{}";
    for (int i = 0; i < 10000; ++i) deep += "]}";
    Write(assets / "Deep.json", deep);
    GameObject* top = Templates::Instantiate(std::string_view("Assets/Deep"));
    ASSERT_NE(top, nullptr);
    // Starts at 1 for the top object and follows first children, which is enough because each
    // object here has at most one.
    int levels = 1;
    for (Transform* t = top->transform(); t->childCount() > 0; t = t->GetChild(0)) ++levels;
    EXPECT_EQ(levels, 64);
    EXPECT_TRUE(Log::Contains("objects nest deeper than 64 levels"));
}

TEST_F(HostileAssets, PreferencesOutOfRangeOrBeyondADoubleKeepTheGameRunning) {
    Write(assets.parent_path() / "data" / "prefs.json", R"({"IsPlayBGMKey": 3000000000, "Volume": 0.5})");
    // The file changed on disk behind the loaded preferences, so they have to be read again.
    Prefs::Reload();
    // The stored number is clamped to the largest int, not replaced by the default 1 passed here.
    EXPECT_EQ(Prefs::GetInt("IsPlayBGMKey", 1), 2147483647);
    EXPECT_TRUE(Log::Contains("Preference \"IsPlayBGMKey\" holds 3000000000, out of range"));
    EXPECT_EQ(Prefs::GetFloat("Volume", 1), 0.5f);

    Write(assets.parent_path() / "data" / "prefs.json", R"({"IsPlayBGMKey": 1e400})");
    Prefs::Reload();
    // Here the whole file fails to parse, so the key counts as absent and the caller's default
    // comes back.
    EXPECT_EQ(Prefs::GetInt("IsPlayBGMKey", 1), 1);
    EXPECT_TRUE(Log::Contains("Preferences file"));
}
