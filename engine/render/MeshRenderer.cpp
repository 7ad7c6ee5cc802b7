/*
 * Turns a component's shape, size, centre and material into the draw item a frame is built from.
 * Property changes prepare nothing: the mesh is fetched when a draw item is asked for and kept
 * until the shape or size differs. The item holds raw pointers into this component, so it must be
 * used before the component goes or its mesh changes.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"

namespace engine {

void MeshRenderer::SetMesh(std::shared_ptr<const Mesh> mesh) { custom_ = std::move(mesh); }

void MeshRenderer::SetShapeName(const std::string& name) {
    if (auto parsed = ParseMeshShape(name)) {
        shape = *parsed;
        // While a custom mesh is held CurrentDrawItem draws that one, so it has to go for the
        // shape to show.
        custom_.reset();
        return;
    }
    Log::Error("MeshRenderer on ", gameObject() ? gameObject()->Path() : std::string("?"), ": unknown mesh \"", name,
               "\" (Box, Sphere, Capsule, Cylinder or Plane)");
}

DrawItem MeshRenderer::CurrentDrawItem() {
    DrawItem item;
    item.material = &material_;
    item.source = this;
    item.castShadows = castShadows;
    item.receiveShadows = receiveShadows;
    Transform* t = transform();
    Mat4 placed = Mat4::TRS(t->position(), t->rotation(), t->lossyScale()) * Mat4::Translate(center);
    if (custom_) {
        item.mesh = custom_.get();
        item.model = placed;
        return item;
    }
    if (!shapeMesh_.mesh || cachedShape_ != shape || !(cachedSize_ == size)) {
        shapeMesh_ = MeshForShape(shape, size);
        cachedShape_ = shape;
        cachedSize_ = size;
    }
    item.mesh = shapeMesh_.mesh.get();
    item.shadowMesh = shapeMesh_.shadowMesh.get();
    item.mediumMesh = shapeMesh_.mediumMesh.get();
    // The shape's scale applies first, inside the centre's offset: a box of size 4 centred at 1
    // spans -1 to 3, not 2 to 6.
    item.model = placed * Mat4::Scale(shapeMesh_.scale);
    return item;
}

KNOCKABOUT_COMPONENT(MeshRenderer) {
    r.Property("mesh", &MeshRenderer::shapeName, &MeshRenderer::SetShapeName)
        .Field("size", &MeshRenderer::size)
        .Field("center", &MeshRenderer::center)
        .Property(
            "color", [](MeshRenderer& m) { return m.material().color; },
            [](MeshRenderer& m, const Color& c) { m.material().color = c; })
        .Property(
            "rimColor", [](MeshRenderer& m) { return m.material().GetColor(Material::kRimColor); },
            [](MeshRenderer& m, const Color& c) { m.material().SetColor(Material::kRimColor, c); })
        .Property(
            "rimMin", [](MeshRenderer& m) { return m.material().GetFloat(Material::kRimMin); },
            [](MeshRenderer& m, float v) { m.material().SetFloat(Material::kRimMin, v); })
        .Field("castShadows", &MeshRenderer::castShadows)
        .Field("receiveShadows", &MeshRenderer::receiveShadows);
}

}  // namespace engine
