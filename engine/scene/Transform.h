#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/Quat.h"
#include "engine/scene/Component.h"

namespace engine {

enum class Space { World, Self };

// Position, rotation and scale of an object, relative to its parent. World values are derived
// from the parent chain on demand.
class Transform : public Component {
public:
    Transform* parent() const { return parent_; }
    // Keeps the world pose by default, as moving an object under a new parent should.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    // Relative path of names, "Hips/Spine/Head"; null when absent.
    Transform* Find(std::string_view path) const;
    // Depth-first search of the whole subtree by name.
    Transform* FindDeep(std::string_view name) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    bool IsChildOf(const Transform* ancestor) const;

    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vec3& p);
    Quat localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quat& q);
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(const Vec3& s);
    Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(const Vec3& e) { SetLocalRotation(Quat::Euler(e)); }

    Vec3 position() const;
    void SetPosition(const Vec3& p);
    Quat rotation() const;
    void SetRotation(const Quat& q);
    void SetPositionAndRotation(const Vec3& p, const Quat& q);
    Vec3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(const Vec3& e) { SetRotation(Quat::Euler(e)); }
    // Product of the scales up the chain (rotation skew is ignored).
    Vec3 lossyScale() const;

    Vec3 forward() const { return rotation() * Vec3::Forward(); }
    Vec3 right() const { return rotation() * Vec3::Right(); }
    Vec3 up() const { return rotation() * Vec3::Up(); }
    void SetForward(const Vec3& f) { SetRotation(Quat::LookRotation(f)); }

    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 TransformDirection(const Vec3& local) const { return rotation() * local; }
    Vec3 InverseTransformDirection(const Vec3& world) const { return Quat::Inverse(rotation()) * world; }
    Vec3 TransformVector(const Vec3& local) const { return rotation() * Vec3::Scale(lossyScale(), local); }

    void Translate(const Vec3& delta, Space space = Space::Self);
    void Rotate(const Vec3& eulerDeg, Space space = Space::Self);
    void LookAt(const Vec3& target, const Vec3& up = Vec3::Up());

    // Bumped on every change of this transform's local values (physics uses it to notice
    // transforms moved by game code).
    std::uint64_t changeCount() const { return changeCount_; }

private:
    friend class GameObject;
    friend class World;

    struct Pose {
        Vec3 position;
        Quat rotation;
        Vec3 scale;
        Vec3 InverseTransformPoint(const Vec3& world) const;
    };
    // World position, rotation and scale from one walk up the parent chain.
    Pose WorldPose() const;

    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    std::uint64_t changeCount_ = 0;
};

}  // namespace engine
