/*
 * Scans source files line by line for include directives that cross a layer boundary, then proves
 * the scan on planted files. Breaches applies one pattern to one folder, and LayerBreaches picks
 * the pattern for each folder. Both tests go through LayerBreaches, so the real tree and the
 * planted one meet the same rules. The root of the real tree comes from a macro that the build
 * must define.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The layer rule: game/ and app/ reach the platform only through engine/ headers, never through
// the libraries under it or the engine's detail/ headers; engine/ never reaches up into game/ or app/.
const std::regex kPlatformInclude(
    R"(^\s*#\s*include\s*[<"](bt[A-Z]\w*\.h|bullet/|LinearMath/|BulletCollision/|BulletDynamics/|Bullet3\w*/|SDL|GL/|GLES\d*/|EGL/|KHR/|epoxy/|stb[_/]|curl/|Recast|Detour|DebugUtils|recastnavigation/|engine/.*detail/))");
// Anchored at the line start like the pattern above: spaces around the # do not hide an include,
// but one quoted after // does not count.
const std::regex kUpwardInclude(R"(^\s*#\s*include\s*[<"](game|app)/)");

// The comparison is exact, so a source file with another extension is not scanned until that
// extension is added here.
bool IsSource(const fs::path& p) {
    auto ext = p.extension();
    return ext == ".h" || ext == ".hpp" || ext == ".cpp";
}

// "file:line: include" for every include under `dir` that `forbidden` matches.
std::vector<std::string> Breaches(const fs::path& root, const std::string& dir, const std::regex& forbidden) {
    std::vector<std::string> found;
    // A planted tree holds one of the three folders, and the directory iterator would throw on a
    // missing one.
    if (!fs::exists(root / dir)) return found;
    for (const auto& entry : fs::recursive_directory_iterator(root / dir)) {
        if (!entry.is_regular_file() || !IsSource(entry.path())) continue;
        std::ifstream in(entry.path());
        std::string line;
        for (int n = 1; std::getline(in, line); ++n)
            if (std::regex_search(line, forbidden))
                found.push_back(fs::relative(entry.path(), root).string() + ":" + std::to_string(n) + ": " + line);
    }
    return found;
}

std::vector<std::string> LayerBreaches(const fs::path& root) {
    std::vector<std::string> all;
    // The engine folder is left out here because it may use the platform libraries:
    // engine/physics/Q.cpp below includes a Bullet header and is no breach.
    for (const char* dir : {"game", "app"})
        for (auto& b : Breaches(root, dir, kPlatformInclude)) all.push_back(b);
    for (auto& b : Breaches(root, "engine", kUpwardInclude)) all.push_back(b);
    return all;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
}

}  // namespace

TEST(LayerRule, TheSourceTreeKeepsIt) {
    auto breaches = LayerBreaches(KNOCKABOUT_SOURCE_ROOT);
    EXPECT_TRUE(breaches.empty()) << Joined(breaches);
}

TEST(LayerRule, APlantedIncludeBreaksIt) {
    struct Case {
        const char* file;
        const char* line;
        bool breach;
    };
    const Case cases[] = {
        {"game/body/A.cpp", "#include <btBulletDynamicsCommon.h>", true},
        {"game/body/B.h", "#include <LinearMath/btVector3.h>", true},
        {"game/ui/C.cpp", "#include <SDL2/SDL.h>", true},
        {"app/D.cpp", "#include <SDL.h>", true},
        {"game/core/E.cpp", "#include <epoxy/gl.h>", true},
        {"game/core/F.cpp", "  #  include <GL/gl.h>", true},
        {"game/core/G.cpp", "#include <stb/stb_image.h>", true},
        {"app/H.cpp", "#include <curl/curl.h>", true},
        {"game/ai/I.cpp", "#include <DetourNavMeshQuery.h>", true},
        {"game/ai/J.cpp", "#include <recastnavigation/Recast.h>", true},
        {"game/match/K.cpp", "#include \"engine/physics/detail/BulletWorld.h\"", true},
        {"engine/scene/L.cpp", "#include \"game/fighter/PlayerCtrl.h\"", true},
        {"engine/scene/M.cpp", "#include \"app/App.h\"", true},
        {"game/body/N.cpp", "#include \"engine/physics/Rigidbody.h\"", false},
        {"game/body/O.cpp", "#include <nlohmann/json.hpp>", false},
        {"game/ui/P.cpp", "#include \"game/ui/BaseWindow.h\"", false},
        {"engine/physics/Q.cpp", "#include <btBulletDynamicsCommon.h>", false},
        {"game/body/R.cpp", "// bt helpers: see #include <btBulletDynamicsCommon.h> in the engine", false},
    };
    // The process id keeps test processes that run at the same time out of each other's tree.
    auto root = fs::temp_directory_path() / ("layer_rule_" + std::to_string(::getpid()));
    for (const auto& c : cases) {
        // Without this, the breach planted by engine/scene/M.cpp would still be found when the
        // allowed game/body/N.cpp is scanned.
        fs::remove_all(root);
        fs::create_directories((root / c.file).parent_path());
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the scan opens it.
        std::ofstream(root / c.file) << "#pragma once\n" << c.line << "\n";
        EXPECT_EQ(!LayerBreaches(root).empty(), c.breach) << c.file << ": " << c.line;
    }
    fs::remove_all(root);
}
