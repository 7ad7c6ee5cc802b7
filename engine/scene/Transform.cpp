/*
 * Keeps the object hierarchy and converts between local and world space. Only local values are
 * stored; world values come from walking up parent_ on each call, so they cost more the deeper an
 * object sits but can't go stale. World-space setters convert through the parent and end in the
 * SetLocal functions, which bump changeCount_. A transform without a parent is listed in its
 * World, if it has one, and SetParent moves it between that list and children_.
 */
#include "engine/scene/Transform.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

// Does nothing when the new parent is this transform or lies below it, since that would close a
// loop and the walks up parent_ would never end.
void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) return;
    // Read before parent_ changes, because they are worked out from the old chain.
    Vec3 pos = position();
    Quat rot = rotation();
    Vec3 scale = lossyScale();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    } else if (gameObject()->world()) {
        gameObject()->world()->RemoveRoot(gameObject());
    }
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
    } else if (gameObject()->world()) {
        gameObject()->world()->AddRoot(gameObject());
    }
    if (worldPositionStays) {
        // A world scale of 1 under a parent scale of 2 gives a local scale of 0.5. An axis on
        // which the parent is zero can't be divided and takes the world value.
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::One();
        localScale_ = {ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                       ps.z != 0 ? scale.z / ps.z : scale.z};
        SetPositionAndRotation(pos, rot);
    }
    // Counts the move even when the local values are left as they were.
    ++changeCount_;
    gameObject()->RefreshActiveInHierarchy();
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

Transform* Transform::GetChild(int index) const {
    return index >= 0 && index < childCount() ? children_[static_cast<std::size_t>(index)] : nullptr;
}

// An empty path returns this transform. At each level the first live child with the name is
// followed; later children of the same name are not tried if the rest of the path fails.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty() && t) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->children_)
            if (c->gameObject()->name == part && !c->gameObject()->destroyPending()) {
                next = c;
                break;
            }
        t = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t);
}

Transform* Transform::FindDeep(std::string_view name) const {
    for (Transform* c : children_) {
        if (c->gameObject()->name == name && !c->gameObject()->destroyPending()) return c;
        if (Transform* found = c->FindDeep(name)) return found;
    }
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return gameObject()->world() ? gameObject()->world()->RootIndex(gameObject()) : 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) {
        if (gameObject()->world()) gameObject()->world()->SetRootIndex(gameObject(), index);
        return;
    }
    auto& s = parent_->children_;
    // Taken out before the index is clamped and used, so the index means the final place: A moved
    // to 1 in A, B, C gives B, A, C.
    s.erase(std::find(s.begin(), s.end(), this));
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

// Relies on the clamp: among three children the index becomes 2, the size after the erase.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

void Transform::SetLocalPosition(const Vec3& p) {
    localPosition_ = p;
    ++changeCount_;
}

void Transform::SetLocalRotation(const Quat& q) {
    localRotation_ = q.Normalized();
    ++changeCount_;
}

void Transform::SetLocalScale(const Vec3& s) {
    localScale_ = s;
    ++changeCount_;
}

Vec3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Transform::SetPosition(const Vec3& p) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }

Quat Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

void Transform::SetRotation(const Quat& q) {
    // World rotation is parent times local, so the parent's inverse goes on the left.
    SetLocalRotation(parent_ ? Quat::Inverse(parent_->rotation()) * q.Normalized() : q);
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    if (!parent_) {
        SetLocalPosition(p);
        SetLocalRotation(q);
        return;
    }
    Pose parent = parent_->WorldPose();
    SetLocalPosition(parent.InverseTransformPoint(p));
    SetLocalRotation(Quat::Inverse(parent.rotation) * q.Normalized());
}

Vec3 Transform::lossyScale() const { return parent_ ? Vec3::Scale(parent_->lossyScale(), localScale_) : localScale_; }

// With an unrotated parent at x = 10 and scale 2, local x = 1 lands at 10 + 2 * 1 = 12.
Transform::Pose Transform::WorldPose() const {
    if (!parent_) return {localPosition_, localRotation_, localScale_};
    Pose p = parent_->WorldPose();
    return {p.position + p.rotation * Vec3::Scale(p.scale, localPosition_), p.rotation * localRotation_,
            Vec3::Scale(p.scale, localScale_)};
}

Vec3 Transform::Pose::InverseTransformPoint(const Vec3& world) const {
    // Undoes WorldPose in reverse order: offset, rotation, then scale. An axis scaled to zero
    // gives 0 instead of a division by zero.
    Vec3 v = Quat::Inverse(rotation) * (world - position);
    return {scale.x != 0 ? v.x / scale.x : 0, scale.y != 0 ? v.y / scale.y : 0, scale.z != 0 ? v.z / scale.z : 0};
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
    Pose w = WorldPose();
    return w.position + w.rotation * Vec3::Scale(w.scale, local);
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const { return WorldPose().InverseTransformPoint(world); }

void Transform::Translate(const Vec3& delta, Space space) {
    // Self turns the delta but doesn't scale it, so its length is in world units.
    SetPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::Rotate(const Vec3& eulerDeg, Space space) {
    Quat r = Quat::Euler(eulerDeg);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * r);
    else
        SetRotation(r * rotation());
}

void Transform::LookAt(const Vec3& target, const Vec3& up) {
    Vec3 d = target - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation is kept.
    if (d.SqrMagnitude() > 1e-12f) SetRotation(Quat::LookRotation(d, up));
}

}  // namespace engine

#include "engine/scene/Registry.h"

namespace engine {

// Registered with the setters, so values set by name also bump changeCount_ and have their
// rotations normalised.
KNOCKABOUT_COMPONENT(Transform) {
    r.Property("position", &Transform::position, &Transform::SetPosition);
    r.Property("rotation", &Transform::rotation, &Transform::SetRotation);
    r.Property("eulerAngles", &Transform::eulerAngles, &Transform::SetEulerAngles);
    r.Property("localPosition", &Transform::localPosition, &Transform::SetLocalPosition);
    r.Property("localRotation", &Transform::localRotation, &Transform::SetLocalRotation);
    r.Property("localScale", &Transform::localScale, &Transform::SetLocalScale);
    r.ReadOnly("forward", &Transform::forward);
    r.ReadOnly("childCount", &Transform::childCount);
}

}  // namespace engine
