/*
 * Builds tweens that read and write a Transform's position, scale or rotation, and ties each to
 * its GameObject through a TweenTarget. The start value is read on the tween's first step, not at
 * creation, so a delayed tween starts from wherever the object is by then.
 */
#include "engine/tween/TransformTweens.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

TweenTarget TargetOf(const Component* c) {
    GameObject* o = c->gameObject();
    Ref<GameObject> weak(o);
    // The key is the GameObject, so KillTweens finds tweens made from different components of one
    // object.
    return {c->AliveToken(), [weak] { return weak && weak->activeInHierarchy(); }, o};
}

int KillTweens(const GameObject* object, bool complete) { return Tweens::Kill(object, complete); }

namespace TransformTweens {

std::shared_ptr<Tween> Move(Transform* t, Vec3 end, float duration) {
    // The blend is unclamped so that back and elastic curves can pass the end value.
    return Tweens::To<Vec3>(TargetOf(t), [t] { return t->position(); }, [t](const Vec3& v) { t->SetPosition(v); }, end,
                            duration, Vec3::LerpUnclamped);
}

std::shared_ptr<Tween> LocalMove(Transform* t, Vec3 end, float duration) {
    return Tweens::To<Vec3>(TargetOf(t), [t] { return t->localPosition(); }, [t](const Vec3& v) { t->SetLocalPosition(v); },
                            end, duration, Vec3::LerpUnclamped);
}

std::shared_ptr<Tween> Scale(Transform* t, Vec3 end, float duration) {
    return Tweens::To<Vec3>(TargetOf(t), [t] { return t->localScale(); }, [t](const Vec3& v) { t->SetLocalScale(v); }, end,
                            duration, Vec3::LerpUnclamped);
}

std::shared_ptr<Tween> LocalRotate(Transform* t, Vec3 endEuler, float duration) {
    auto blend = [](const Vec3& a, const Vec3& b, float e) {
        // From 350 to 10 degrees the difference is 20, so halfway gives 360 and the end is 370,
        // the same angle as 10.
        return Vec3{a.x + Mathf::DeltaAngle(a.x, b.x) * e, a.y + Mathf::DeltaAngle(a.y, b.y) * e,
                    a.z + Mathf::DeltaAngle(a.z, b.z) * e};
    };
    return Tweens::To<Vec3>(TargetOf(t), [t] { return t->localEulerAngles(); },
                            [t](const Vec3& v) { t->SetLocalEulerAngles(v); }, endEuler, duration, blend);
}

std::shared_ptr<Tween> ShakePosition(Transform* t, float duration, Vec3 strength, float vibrato) {
    auto origin = std::make_shared<Vec3>();
    // A fixed pseudo-random walk keeps seeded runs reproducible.
    auto jitter = [](float phase, int axis) {
        float s = std::sin(phase * 12.9898f + axis * 78.233f) * 43758.5453f;
        return (s - std::floor(s)) * 2 - 1;
    };
    auto tween = Tweens::Add(std::make_shared<Tween>(TargetOf(t), duration, [=](float e, bool capture) {
        if (capture) *origin = t->localPosition();
        if (e >= 1) {
            t->SetLocalPosition(*origin);
            return;
        }
        // The offset holds still within a phase: with duration 0.5 and vibrato 10, e = 0.5 gives
        // phase 2 at half strength.
        float phase = std::floor(e * duration * vibrato);
        float fade = 1 - e;
        t->SetLocalPosition(*origin + Vec3{jitter(phase, 0) * strength.x, jitter(phase, 1) * strength.y,
                                           jitter(phase, 2) * strength.z} * fade);
    }));
    // Phases last equally long only if e grows evenly with time, which the default OutQuad would
    // not give.
    tween->SetEase(Ease::Linear);
    return tween;
}

}  // namespace TransformTweens

}  // namespace engine
