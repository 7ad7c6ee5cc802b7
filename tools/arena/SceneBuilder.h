#pragma once
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

// Small helpers that keep the arena definitions readable: objects, visuals, colliders and the
// authoring jobs that the tool runs on the point configs once the scene is built.
namespace arena {

using json = nlohmann::json;

struct V3 {
    float x = 0, y = 0, z = 0;
};

inline json J(V3 v) { return json::array({v.x, v.y, v.z}); }

// Physics layers of the game's layer table.
enum Layer { Default = 0, Water = 4, Ground = 14, ClimbPoint = 15, ThrowPoint = 18, Push = 19, PushHammer = 20 };

class Obj {
public:
    explicit Obj(std::string name) { j_ = {{"name", std::move(name)}}; }

    Obj& At(V3 p) { j_["position"] = J(p); return *this; }
    Obj& Euler(V3 e) { j_["euler"] = J(e); return *this; }
    Obj& Scale(V3 s) { j_["scale"] = J(s); return *this; }
    Obj& OnLayer(int layer) { j_["layer"] = layer; return *this; }
    Obj& Tag(const std::string& tag) { j_["tag"] = tag; return *this; }
    Obj& Inactive() { j_["active"] = false; return *this; }
    Obj& With(json component) { j_["components"].push_back(std::move(component)); return *this; }
    Obj& Child(const Obj& child) { j_["children"].push_back(child.j_); return *this; }
    Obj& Children(const std::vector<Obj>& children) {
        for (const Obj& c : children) Child(c);
        return *this;
    }

    // A coloured shape drawn at the object.
    Obj& Look(const std::string& mesh, V3 size, const std::string& color, V3 center = {}, bool shadows = true) {
        json r = {{"type", "MeshRenderer"}, {"mesh", mesh}, {"size", J(size)}, {"color", color}};
        if (center.x != 0 || center.y != 0 || center.z != 0) r["center"] = J(center);
        if (!shadows) r["castShadows"] = false;
        return With(r);
    }
    // The shape drawn last takes no shadows (one seen only through something else).
    Obj& Unshadowed() {
        json& components = j_["components"];
        for (auto it = components.rbegin(); it != components.rend(); ++it)
            if ((*it)["type"] == "MeshRenderer") {
                (*it)["receiveShadows"] = false;
                break;
            }
        return *this;
    }
    Obj& Box(V3 size, V3 center = {}, bool trigger = false) {
        json c = {{"type", "BoxCollider"}, {"size", J(size)}};
        if (center.x != 0 || center.y != 0 || center.z != 0) c["center"] = J(center);
        if (trigger) c["isTrigger"] = true;
        return With(c);
    }
    // A solid coloured box: what most arena pieces are.
    Obj& Block(V3 size, const std::string& color) { return Look("Box", size, color).Box(size); }

    const json& Json() const { return j_; }

private:
    json j_;
};

// An upright prism of `sides` around the y axis, centred on the origin: the collider of round
// floors and of the ring of climb points.
inline json Prism(float radius, float height, int sides, bool trigger = false) {
    json vertices = json::array(), triangles = json::array();
    for (int k = 0; k < sides; ++k) {
        float a = 6.2831853f * k / sides;
        float x = radius * std::sin(a), z = radius * std::cos(a);
        vertices.push_back({x, height / 2, z});
        vertices.push_back({x, -height / 2, z});
    }
    int top = 2 * sides, bottom = top + 1;
    vertices.push_back({0, height / 2, 0});
    vertices.push_back({0, -height / 2, 0});
    for (int k = 0; k < sides; ++k) {
        int t0 = 2 * k, b0 = t0 + 1, t1 = (2 * k + 2) % top, b1 = t1 + 1;
        for (int i : {top, t0, t1, bottom, b1, b0, t0, b0, t1, t1, b0, b1}) triangles.push_back(i);
    }
    json c = {{"type", "MeshCollider"}, {"vertices", vertices}, {"triangles", triangles}};
    if (trigger) c["isTrigger"] = true;
    return c;
}

// What the tool does to a point config after building the scene.
struct AuthoringJob {
    enum class Shape { Line, Circle };
    std::string path;  // object path from the scene roots
    Shape shape = Shape::Line;
    bool climb = true;  // a ClimbPointConfig (also gets its Center); otherwise a ThrowPointConfig
};

struct Arena {
    json scene = {{"objects", json::array()}};
    std::vector<AuthoringJob> jobs;

    void Add(const Obj& o) { scene["objects"].push_back(o.Json()); }
};

}  // namespace arena
