// Writes the three fight scenes, assets/MyGame/Scenes/Level_1.json to Level_3.json, and the
// tutorial's scene Guide.json. The arenas are
// described in tools/arena/; this program builds each one in a scratch world, runs the authoring
// operations of its climb and throw point configs (rows along edges, rings round floors, the
// climb configs' centres), and writes the points they made back into the scene file.
//
//   make_arenas [asset folder]   (default: the source tree's assets/)
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <string>

#include "engine/assets/AssetPaths.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "game/arena/ClimbPointConfig.h"
#include "game/arena/PointAuthoring.h"
#include "game/arena/ThrowPointConfig.h"
#include "tools/arena/Dockside.h"
#include "tools/arena/HammerMill.h"
#include "tools/arena/SkyTiles.h"
#include "tools/arena/TrainingYard.h"

namespace {

using arena::AuthoringJob;
using arena::json;
using namespace engine;
using namespace knockabout;

// The definition node of the object at `path` ("Root/Child/...").
json* NodeAt(json& scene, const std::string& path) {
    json* list = &scene["objects"];
    json* node = nullptr;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        node = nullptr;
        for (json& candidate : *list)
            if (candidate.value("name", "") == part) node = &candidate;
        if (!node) return nullptr;
        if (slash == std::string::npos) break;
        list = &(*node)["children"];
        start = slash + 1;
    }
    return node;
}

json& ComponentEntry(json& node, const std::string& type) {
    for (json& c : node["components"])
        if (c.value("type", "") == type) return c;
    throw std::runtime_error(node.value("name", "?") + " has no " + type);
}

json PointEntries(Transform* config) {
    json children = json::array();
    for (int i = 0; i < config->childCount(); ++i) {
        GameObject* o = config->GetChild(i)->gameObject();
        Vec3 p = o->transform()->localPosition();
        json entry = {{"name", o->name}, {"position", {p.x, p.y, p.z}}};
        if (o->layer != 0) entry["layer"] = o->layer;
        children.push_back(entry);
    }
    return children;
}

// Builds the roots that hold point configs, runs each job's operations on the live config and
// copies the resulting points into the definition.
bool Author(arena::Arena& a, const std::string& label) {
    World world;
    std::set<std::string> roots;
    for (const AuthoringJob& job : a.jobs) roots.insert(job.path.substr(0, job.path.find('/')));
    for (const json& root : a.scene["objects"])
        if (roots.count(root.value("name", ""))) Templates::Instantiate(root, nullptr, label);
    for (const AuthoringJob& job : a.jobs) {
        GameObject* o = world.FindByPath(job.path);
        json* node = NodeAt(a.scene, job.path);
        if (!o || !node) {
            std::cerr << label << ": no config at " << job.path << "\n";
            return false;
        }
        const char* type = job.climb ? "ClimbPointConfig" : "ThrowPointConfig";
        json& entry = ComponentEntry(*node, type);
        if (job.climb) {
            auto* config = o->GetComponent<ClimbPointConfig>();
            if (job.shape == AuthoringJob::Shape::Line) config->CreateLinePoints(); else config->CreateCirclePoints();
            config->CreateCenter();
            config->CollectPoints();
            entry["ClimbPoints"] = PointAuthoring::ToIndexPaths(o->transform(), config->ClimbPoints);
            // References resolve from the top-level object the config is in.
            std::size_t slash = job.path.find('/');
            entry["Center"] = slash == std::string::npos ? "Center" : job.path.substr(slash + 1) + "/Center";
        } else {
            auto* config = o->GetComponent<ThrowPointConfig>();
            if (job.shape == AuthoringJob::Shape::Line) config->CreateLinePoints(); else config->CreateCirclePoints();
            config->CollectPoints();
            entry["ThrowPoints"] = PointAuthoring::ToIndexPaths(o->transform(), config->ThrowPoints);
        }
        (*node)["children"] = PointEntries(o->transform());
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path assets = argc > 1 ? std::filesystem::path(argv[1]) : std::filesystem::path(KNOCKABOUT_SOURCE_ASSETS);
    AssetPaths::SetAssetRoot(assets);
    Log::SetPrintLevel(LogLevel::Warning);
    struct Level {
        const char* file;
        arena::Arena (*build)();
    };
    const Level levels[] = {{"Level_1", arena::Dockside}, {"Level_2", arena::SkyTiles}, {"Level_3", arena::HammerMill},
                            {"Guide", arena::TrainingYard}};
    for (const Level& level : levels) {
        arena::Arena a = level.build();
        if (!Author(a, level.file)) return 1;
        std::filesystem::path out = assets / "MyGame" / "Scenes" / (std::string(level.file) + ".json");
        std::filesystem::create_directories(out.parent_path());
        std::ofstream file(out);
        file << a.scene.dump(1) << "\n";
        if (!file) {
            std::cerr << "cannot write " << out << "\n";
            return 1;
        }
        std::cout << "wrote " << out.string() << " (" << a.jobs.size() << " point configs)\n";
    }
    return 0;
}
