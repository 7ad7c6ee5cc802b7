/*
 * Runs each coin through a throw, a homing flight and a return to the pool. GenerateCoinAndMove is
 * the timeline of one coin and writes its state and starting speed; OnUpdate reads that state and
 * moves the coins that are homing. A coin's own active flag marks it as taken, so nothing else has
 * to track free coins. Init must have loaded the template before a coin can be thrown; until then
 * requests end without effect.
 */
#include "game/match/CoinMove.h"

#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Time.h"
#include "engine/tween/Tweens.h"
#include "game/core/ResManager.h"
#include "game/fighter/PlayerCtrl.h"

namespace knockabout {

using namespace engine;

namespace {

constexpr float kSpinSeconds = 0.5f;  // one full turn

// An endless turn about the coin's own vertical, paused while the coin is pooled.
void StartSpin(GameObject* coin) {
    Transform* t = coin->transform();
    auto turned = std::make_shared<float>(0.0f);
    // The alive token ties the tween to the coin's lifetime, since the callbacks hold plain
    // pointers into it.
    TweenTarget target{coin->AliveToken(), [coin] { return coin->activeInHierarchy(); }, t};
    Tweens::Float(
        target, [turned] { return 0.0f; },
        [t, turned](const float& angle) {
            float step = angle - *turned;
            // The angle falls back at each restart: from 350 to 10 the step is -340, and adding
            // 360 gives the true 20 degrees forward.
            if (step < 0) step += 360;
            *turned = angle;
            t->Rotate({0, step, 0}, Space::Self);
        },
        360.0f, kSpinSeconds)
        ->SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Restart);
}

// While falling, physics moves the coin. For homing, the collider and gravity go off and the
// throw's velocity is cleared, so that only OnUpdate's steps move it.
void SetFlying(GameObject* coin, bool falling) {
    if (auto* box = coin->GetComponent<BoxCollider>()) box->SetEnabled(falling);
    if (auto* body = coin->GetComponent<Rigidbody>()) {
        body->SetUseGravity(falling);
        if (!falling) body->SetVelocity(Vec3::Zero());
    }
}

Vec3 RootPosition(const PlayerCtrl* ctrl) { return ctrl->JointComp.Root.trans->position(); }

}  // namespace

Routine CoinMove::Init() {
    auto load = ResManager::Instance().LoadAssetAsync<TemplateAsset>(kTemplateAddress);
    co_await load;
    coinTemplate = load->Result();
    coinRoot = GameObject::Create("CoinRoot");
    // The root exists by now, but the pool stays empty without a template.
    if (!coinTemplate) co_return;
    for (int i = 0; i < kPoolSize; ++i) {
        GameObject* coin = MakeCoin(startSpeed);
        StartSpin(coin);
        coin->SetActive(false);
    }
}

GameObject* CoinMove::MakeCoin(float speed) {
    GameObject* coin = coinTemplate->Instantiate(coinRoot ? coinRoot->transform() : nullptr);
    // Both maps are keyed by the coin's address, so a coin is entered here before anything looks
    // it up.
    coinStates[coin] = CoinState::disable;
    coinFlyingSpeed[coin] = speed;
    coinList.emplace_back(coin);
    return coin;
}

GameObject* CoinMove::GetCoinObject() {
    if (!coinTemplate) return nullptr;
    for (const Ref<GameObject>& ref : coinList) {
        GameObject* coin = ref.Get();
        if (coin && !coin->activeSelf()) {
            // Activating the coin claims it, so the next request passes over it.
            coin->SetActive(true);
            return coin;
        }
    }
    // Every pooled coin is in flight: a new one joins the pool for good, without the spin.
    return MakeCoin(5);
}

CoinState CoinMove::StateOf(const GameObject* coin) const {
    auto found = coinStates.find(coin);
    return found == coinStates.end() ? CoinState::disable : found->second;
}

int CoinMove::InFlight() const {
    int n = 0;
    for (const Ref<GameObject>& coin : coinList) n += coin && coin->activeSelf();
    return n;
}

Routine CoinMove::GenerateCoinAndMove(PlayerCtrl* ctrl, Vec3 startPosition) {
    if (!coinTemplate || !ctrl) co_return;
    // The target is kept once set: a later ctrl only decides which way its coin is thrown, not
    // where it flies.
    if (!player) player = ctrl;
    Ref<GameObject> coin = GetCoinObject();
    if (!coin) co_return;
    Transform* t = coin->transform();
    t->SetLocalRotation(Quat::Euler(0, static_cast<float>(Random::RangeInclusive(0, 359)), 0));
    // The last flight left its raised speed behind, so a reused coin has to start over.
    coinFlyingSpeed[coin.Get()] = startSpeed;
    t->SetPosition(startPosition);
    SetFlying(coin.Get(), true);

    // The throw points from the fighter's root through the start position, turned by up to 60
    // degrees to either side.
    Vec3 direction = Quat::Euler(0, static_cast<float>(Random::RangeInclusive(-60, 60)), 0) *
                     (startPosition - RootPosition(ctrl));
    // With force 5 the impulse lies between 2.5 and 7.5.
    if (auto* body = coin->GetComponent<Rigidbody>())
        body->AddForce(direction.Normalized() * Random::Range(0.5f * force, 1.5f * force), ForceMode::Impulse);
    coinStates[coin.Get()] = CoinState::drop;
    co_await WaitForSeconds{1};
    // The coin may be destroyed during a wait, so the reference is checked again after each one.
    if (!coin) co_return;

    SetFlying(coin.Get(), false);
    coinStates[coin.Get()] = CoinState::flyToPlayer;
    co_await WaitForSeconds{flyingTime};
    if (!coin) co_return;

    coinStates[coin.Get()] = CoinState::disable;
    coin->SetActive(false);
}

void CoinMove::OnUpdate() {
    PlayerCtrl* target = player.Get();
    if (!target) return;
    float dt = Time::DeltaTime();
    for (const Ref<GameObject>& ref : coinList) {
        GameObject* coin = ref.Get();
        if (!coin || StateOf(coin) != CoinState::flyToPlayer) continue;
        float& speed = coinFlyingSpeed[coin];
        Transform* t = coin->transform();
        // The speed sets the share of the remaining way covered per frame: at 2 and a 0.02 s frame
        // that is 4%. It grows by 10 a second, so after one second it is 12 and the share 24%,
        // which lets the coin catch a moving fighter.
        t->SetPosition(Vec3::Lerp(t->position(), RootPosition(target), dt * speed));
        speed += dt * 10;
    }
}

}  // namespace knockabout
