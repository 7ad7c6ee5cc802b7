// Renders the shop icons of the fighters, the outfits and the weapons: each item's own template, lit on a
// neutral stage and drawn offscreen, on a rounded tile in the colours of the UI art. Writes
// assets/MyGame/Textures/UI/player_icon/player_<id>.png, .../outfit_icon/outfit_<id>.png and
// .../weapon_icon/weapon_<id>.png.
// Usage: make_item_icons [asset folder]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/assets/AssetPaths.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

constexpr int kSize = 256;
const Color kTile{0.93f, 0.95f, 0.98f, 1};

// Clears the corners outside a rounded tile and draws a soft rim, in place.
void RoundTile(Image& img) {
    const float half = kSize * 0.5f, radius = 40;
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            float px = std::fabs(x + 0.5f - half) - (half - 2) + radius;
            float py = std::fabs(y + 0.5f - half) - (half - 2) + radius;
            float d = std::hypot(std::max(px, 0.0f), std::max(py, 0.0f)) + std::min(std::max(px, py), 0.0f) - radius;
            float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
            float rim = std::clamp(0.5f - std::fabs(d + 4) + 3, 0.0f, 1.0f);
            std::uint8_t* p = &img.rgba[(std::size_t(y) * img.width + x) * 4];
            for (int c = 0; c < 3; ++c) p[c] = std::uint8_t(p[c] * (1 - 0.35f * rim));
            p[3] = std::uint8_t(std::lround(cover * 255));
        }
    }
}

struct Shot {
    std::string address;
    Vec3 target;   // what the camera looks at
    float distance;
    std::string file;
    Quat turn = Quat::Identity();  // the item's own turn on the stage
};

// The weapons' templates in table order; each lies along its +z from the grip.
struct WeaponLook {
    const char* name;
    float length;  // m, grip to tip
    bool gun;      // shown from the side, barrel to the right
};
constexpr WeaponLook kWeapons[] = {{"Weapon_Pan", 0.6f, false},    {"Weapon_Forks", 0.75f, false}, {"Weapon_Gun", 0.45f, true},
                                   {"Weapon_Hammer", 1.1f, false}, {"Weapon_Wok", 0.7f, false},    {"Weapon_Trident", 1.05f, false},
                                   {"Weapon_Mallet", 1.2f, false}, {"Weapon_Blaster", 0.5f, true}};

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path assets = argc > 1 ? argv[1] : "assets";
    AssetPaths::SetAssetRoot(assets);
    Templates::AddSearchRoot(assets);
    Log::SetPrintLevel(LogLevel::Error);
    Application::SetHeadless(true);

    World world;
    RenderSystem render;
    render.Start({true, kSize, kSize});
    SceneRenderer scene(world, render);

    GameObject* cameraObject = GameObject::Create("Camera");
    cameraObject->tag = "MainCamera";
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->fieldOfView = 30;
    camera->backgroundColor = kTile;
    GameObject* lightObject = GameObject::Create("Light");
    lightObject->transform()->SetRotation(Quat::Euler({40, 150, 0}));
    auto* light = lightObject->AddComponent<Light>();
    light->shadows = false;
    light->ambientSky = {0.62f, 0.64f, 0.7f, 1};

    std::vector<Shot> shots;
    const std::filesystem::path textures = assets / "MyGame/Textures/UI";
    for (int id = 1; id <= 7; ++id)
        shots.push_back({"Assets/MyGame/Prefabs/Players/Player_" + std::to_string(id), {0, 1.5f, 0}, 4.2f,
                         (textures / "player_icon" / ("player_" + std::to_string(id) + ".png")).string()});
    for (int id = 0; id <= 11; ++id) {
        std::string name = id < 8 ? "Hat_" + std::to_string(id) : "Glasses_" + std::to_string(id);
        shots.push_back({"Assets/MyGame/Prefabs/Outfits/" + name, {0, id < 8 ? 0.58f : 0.3f, 0.1f}, id < 8 ? 2.6f : 1.15f,
                         (textures / "outfit_icon" / ("outfit_" + std::to_string(id) + ".png")).string()});
    }

    for (int id = 1; id <= 8; ++id) {
        const WeaponLook& w = kWeapons[id - 1];
        // Melee weapons tip up and to the right, tilted a little towards the camera.
        Quat turn = w.gun ? Quat::Euler({0, 110, 0}) : Quat::Euler({-50, 160, 0});
        shots.push_back({std::string("Assets/MyGame/Prefabs/Weapon/") + w.name, turn * Vec3{0, 0.05f, w.length * 0.45f},
                         w.length * 2.3f + 0.5f, (textures / "weapon_icon" / ("weapon_" + std::to_string(id) + ".png")).string(), turn});
    }

    int failures = 0;
    for (const Shot& shot : shots) {
        GameObject* item = Templates::Instantiate(std::string_view(shot.address));
        if (!item) {
            std::fprintf(stderr, "could not load %s\n", shot.address.c_str());
            ++failures;
            continue;
        }
        item->transform()->SetRotation(shot.turn);
        // A gun's model is turned to sit in the aiming hand; on the stage it shows in its own axes.
        if (Transform* model = item->transform()->Find("Model")) model->SetLocalRotation(Quat::Identity());
        // Three quarters from the front, a little from above.
        Quat view = Quat::Euler({14, 200, 0});
        cameraObject->transform()->SetRotation(view);
        cameraObject->transform()->SetPosition(shot.target - view * Vec3{0, 0, 1} * shot.distance);
        std::filesystem::create_directories(std::filesystem::path(shot.file).parent_path());
        const std::string raw = shot.file + ".raw.png";
        render.RequestScreenshot(raw);
        if (!scene.RenderFrame()) {
            ++failures;
        } else {
            Image img = render.LastCapture();
            RoundTile(img);
            if (!img.SavePng(shot.file)) ++failures;
        }
        std::filesystem::remove(raw);
        world.DestroyImmediate(item);
    }
    std::printf("wrote %zu icons under %s\n", shots.size() - failures, textures.c_str());
    return failures ? 1 : 0;
}
