#pragma once
#include <memory>

#include "engine/math/Quat.h"
#include "engine/tween/Tweens.h"

namespace engine {

class Component;
class GameObject;
class Transform;

// Tweens of objects: they pause while the object is inactive, die with it, and are killed
// together by KillTweens(object).
TweenTarget TargetOf(const Component* c);
int KillTweens(const GameObject* object, bool complete = false);

namespace TransformTweens {
std::shared_ptr<Tween> Move(Transform* t, Vec3 end, float duration);
std::shared_ptr<Tween> LocalMove(Transform* t, Vec3 end, float duration);
std::shared_ptr<Tween> Scale(Transform* t, Vec3 end, float duration);
inline std::shared_ptr<Tween> Scale(Transform* t, float end, float duration) { return Scale(t, Vec3{end, end, end}, duration); }
// To the local Euler angles, turning the short way.
std::shared_ptr<Tween> LocalRotate(Transform* t, Vec3 endEuler, float duration);
// Jitters the local position around where it started, fading out, and returns it there.
// `strength` is the largest offset per axis, `vibrato` the jitters per second.
std::shared_ptr<Tween> ShakePosition(Transform* t, float duration, Vec3 strength, float vibrato = 10);
}  // namespace TransformTweens

}  // namespace engine
