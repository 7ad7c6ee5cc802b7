#pragma once
#include <memory>
#include <string>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"

namespace engine {

// Draws one mesh with one material at its object. The mesh is a shape sized by `size` (box:
// edge lengths; sphere: diameters; capsule and cylinder: diameter x, height y; plane: x by z),
// moved by `center` in the object's space, or a mesh set from code (composites built with
// Mesh::Combine). Templates describe a visual by shape, size, centre and colour; composites in
// templates are child objects with renderers of their own.
class MeshRenderer : public Component {
public:
    MeshShape shape = MeshShape::Box;
    Vec3 size = Vec3::One();   // in metres, before the object's scale
    Vec3 center = Vec3::Zero();  // in the object's space
    bool castShadows = true;
    bool receiveShadows = true;

    Material& material() { return material_; }
    const Material& material() const { return material_; }

    // Replaces the shape with a mesh of its own (drawn at `center`, unscaled by `size`).
    void SetMesh(std::shared_ptr<const Mesh> mesh);
    std::string shapeName() const { return custom_ ? "Custom" : MeshShapeName(shape); }
    // Unknown names log and keep the current shape.
    void SetShapeName(const std::string& name);

    // What to draw this frame: mesh, model matrix, material and shadow flags.
    DrawItem CurrentDrawItem();

private:
    Material material_;
    std::shared_ptr<const Mesh> custom_;
    ShapeMesh shapeMesh_;
    MeshShape cachedShape_ = MeshShape::Box;
    Vec3 cachedSize_;
};

}  // namespace engine
