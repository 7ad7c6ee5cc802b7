/*
 * Fills a fight scene with its fighters and starts the round's pages, sounds and records. Awake
 * opens the pages and finds or adds the camera follower; Start then runs AddPlayer, a routine
 * spread over frames that loads the player first and the opponents one after another. Prepare
 * configures a new instance inside its load's continuation, and Register enters it in
 * PlayerManager's list and GM's coin and score tables. Objects may vanish during a wait, so
 * fighters are held by Ref and tested again afterwards. Outfits and the ranking broadcast come
 * last because they work from the registered fighters.
 */
#include "game/match/GameSceneLauncher.h"

#include <memory>
#include <string>

#include "engine/core/Random.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "game/audio/AudioNames.h"
#include "game/audio/SoundManager.h"
#include "game/core/EventCenter.h"
#include "game/core/GM.h"
#include "game/core/GameData.h"
#include "game/core/GameLoader.h"
#include "game/fighter/PlayerCtrl.h"
#include "game/input/InputManager.h"
#include "game/match/OpponentRoster.h"
#include "game/match/OutfitManager.h"
#include "game/match/PlayerManager.h"
#include "game/match/PlayerMarker.h"
#include "game/services/Analytics.h"
#include "game/services/Tarvo.h"
#include "game/ui/Strings.h"
#include "game/ui/UIManager.h"
#include "game/weapons/WponLogicBase.h"

namespace knockabout {

using namespace engine;

namespace {

constexpr const char* kPlayerNameKey = "you";  // the string table's name for the player's fighter
constexpr int kFallbackFighter = 1;
constexpr const char* kNoFighterText = "角色资源损坏，无法开始战斗";  // the fighter's files are damaged; no fight
constexpr float kNoFighterNoticeSeconds = 2;  // s the notice shows before the main page comes back
// Lies outside the 1 to 3 that OpponentRoster draws, so an opponent gets this id only through
// gm.createBoss.
constexpr int kBossId = 5;
constexpr float kWeaponDelay = 0.1f;  // s
constexpr float kBossScale = 2;

// Names the fighter's object uniquely (props keep per-fighter timers by object name), puts it at
// its spawn point and sets what its hub reads when it starts, which happens on a later frame.
PlayerCtrl* Prepare(GameObject* fighter, int index, Transform* spawn, int dataId, const std::string& name, bool role) {
    if (!fighter) return nullptr;  // the failed load has said why
    auto* ctrl = fighter->GetComponent<PlayerCtrl>();
    if (!ctrl) {
        Log::Error("launcher: the fighter template has no PlayerCtrl");
        return nullptr;
    }
    fighter->name = "Fighter_" + std::to_string(index);
    fighter->transform()->SetPositionAndRotation(spawn->position(), spawn->rotation());
    // Independent of the loaded model for the player: with _myPlayerId at 1, a player wearing
    // model 3 still gets data id 1. An opponent passes its own id for both.
    ctrl->playerDataID = dataId;
    ctrl->playerName = name;
    ctrl->IsRole = role;
    return ctrl;
}

// The zero score entry matters beyond counting: PlayerRanking walks _playerScore, so a fighter
// without an entry there would get no bar.
void Register(PlayerManager& players, PlayerCtrl* ctrl) {
    players.PlayerList.emplace_back(ctrl);
    GM& gm = *GM::Instance();
    gm.playerCoin[ctrl] = 0;
    gm._playerScore[ctrl] = 0;
}

}  // namespace

void GameSceneLauncher::Awake() {
    Log::Info("launcher");
    UIManager* ui = UIManager::instance();
    ui->OpenPage(PageType::countdown);
    ui->OpenPage(PageType::play_state, [](GameObject*) { UIManager::instance()->OpenPage(PageType::control); });
    // Without a main camera _cameraFollow stays empty, and AddPlayer then skips aiming it.
    if (Camera* main = Camera::main()) {
        _cameraFollow = main->GetComponent<CameraFollow>();
        if (!_cameraFollow) _cameraFollow = main->gameObject()->AddComponent<CameraFollow>();
    } else {
        Log::Error("launcher: the fight scene has no main camera");
    }
    InputManager::Instance()->CleanAction();
    SoundManager::PreloadFightSounds();
    Analytics::SendEvent("OneGame", "1");
    Analytics::UI("Battle");
    Analytics::SetTimeB(true);
}

void GameSceneLauncher::Start() {
    StartRoutine(AddPlayer());
    Tarvo::Instance().StartRecord();
}

void GameSceneLauncher::Update() { Analytics::SetTimeT(); }

Routine GameSceneLauncher::AddPlayer() {
    GM& gm = *GM::Instance();
    // The round starts from an empty score table; Register adds one zero entry per fighter that
    // makes it in.
    gm._playerScore.clear();
    GameObject* bornObject = World::Current().FindByName("born_points");
    GameObject* managerObject = World::Current().FindByName("PlayerManager");
    PlayerManager* players = managerObject ? managerObject->GetComponent<PlayerManager>() : nullptr;
    if (!bornObject || !players) {
        Log::Error("launcher: the fight scene lacks \"born_points\" or the \"PlayerManager\" object");
        co_return;
    }
    Transform* born = bornObject->transform();
    if (born->childCount() == 0) {
        Log::Error("launcher: \"born_points\" has no spawn points");
        co_return;
    }

    const GameDataStruct& save = GameData::Instance().data;
    // A skin on trial takes precedence over the saved fighter.
    int modelId = gm.getSkinPlayer ? gm.trySkinPlayId : save.playerId;
    // Set up in the load's continuation, before the fighter's first frame; the holder outlives
    // this routine should the scene go first.
    auto loaded = std::make_shared<Ref<PlayerCtrl>>();
    Ref<Transform> spawn0(born->GetChild(0));
    // A fight never starts without the player: a fighter that cannot be played (not in the table,
    // its template missing or broken) gives way to the first fighter.
    for (int id : {modelId, kFallbackFighter}) {
        auto playerLoad = GameLoader::Instance().LoadPlayer(id);
        // The captures are copies and Refs, not the launcher itself. If the spawn point has gone,
        // *loaded stays null and the try counts as failed.
        playerLoad->Then([loaded, spawn0, dataId = _myPlayerId](const GameLoader::InstanceOp& op) {
            if (spawn0) *loaded = Prepare(op.Result().Get(), 0, spawn0.Get(), dataId, Strings::Get(kPlayerNameKey), true);
        });
        co_await playerLoad;
        // If model 3 fails, one more try with fighter 1 follows; if modelId is already 1, the loop
        // ends here after a single try, loaded or not.
        if (*loaded || id == kFallbackFighter) break;
        Log::Error("launcher: fighter ", id, " cannot be played (",
                   playerLoad->Error().empty() ? "its template is not a fighter" : playerLoad->Error(),
                   "); the player fights as fighter ", kFallbackFighter);
    }
    Ref<PlayerCtrl> player = *loaded;
    if (!player) {
        Log::Error("launcher: not even fighter ", kFallbackFighter, " can be played; back to the main page");
        co_await BackWithoutAFight();
        co_return;
    }
    // Awaited, so the player enters PlayerList only once the weapon is equipped or given up. The
    // fighter can be destroyed meanwhile, hence the test that follows.
    co_await EquipPlayerWeapon(player);
    if (!player) co_return;
    // Emptied just before the player registers, which puts the player at index 0 with the
    // opponents behind.
    players->PlayerList.clear();
    Register(*players, player.Get());
    players->mainPlayer = player;
    PlayerMarker::Attach(*player.Get());
    if (_cameraFollow) _cameraFollow->_target = player->JointComp.Root.trans;

    // Computed once, so the opponents share the same odds. Level 11 at difficulty 1 gives (11 - 1)
    // / 40 = 0.25, and DrawId then picks fighter 1 with 0.5625, fighter 2 with 0.375 and fighter 3
    // with 0.0625.
    const float pressure = OpponentRoster::Pressure(save.level, save.difficulty);
    for (int i = 1; i < _playerCount; ++i) {
        int id = OpponentRoster::DrawId(pressure);
        // The boss takes the first opponent's place. The draw has already been made by then, so it
        // uses up a random number all the same.
        bool boss = i == 1 && gm.createBoss;
        if (boss) id = kBossId;
        Log::Info(id);
        // Child 0 is the player's point, so six fighters need six children.
        if (i >= born->childCount()) {
            Log::Error("launcher: no spawn point ", i, " under \"born_points\"; fighter ", i, " stays out");
            continue;
        }
        // Names are shifted by one because the player's comes from the string table: fighter 1
        // takes entry 0, and fighter 5 needs a list of at least five.
        if (i - 1 >= static_cast<int>(gm.playerNames.size())) {
            Log::Error("launcher: no generated name for fighter ", i, "; it stays out");
            continue;
        }
        auto made = std::make_shared<Ref<PlayerCtrl>>();
        Ref<Transform> spawn(born->GetChild(i));
        auto load = GameLoader::Instance().LoadPlayer(id);
        load->Then([made, spawn, i, id, name = gm.playerNames[i - 1]](const GameLoader::InstanceOp& op) {
            if (spawn) *made = Prepare(op.Result().Get(), i, spawn.Get(), id, name, false);
        });
        // Waiting here loads one fighter at a time, which keeps PlayerList in index order.
        co_await load;
        Ref<PlayerCtrl> fighter = *made;
        if (!fighter) co_return;
        // Neither this routine nor GiveRandomWeapon is awaited, so the next fighter can load while
        // they run.
        if (boss) fighter->StartRoutine(BossEnlarge(fighter));
        Register(*players, fighter.Get());
        StartRoutine(GiveRandomWeapon(fighter));
    }

    SoundManager::Instance()->PlayBGM(AudioNames::fightBGM, 0.4f);
    if (player) {
        // Init makes one container per entry of PlayerList, so it has to follow the last Register.
        OutfitManager::Instance()->Init();
        OutfitManager::Instance()->WearOutfit(gm.getSkinHead ? gm.trySkinHeadId : save.outfitId, player.Get(), true);
    }
    // PlayerRanking listens for this event and redraws its bars, now with the registered fighters.
    EventCenter::Broadcast(CustomEventType::OnRankChange);
}

Routine GameSceneLauncher::BackWithoutAFight() {
    UIManager* ui = UIManager::instance();
    ui->popupText = kNoFighterText;
    ui->OpenPage(PageType::popup);
    // Counted in real time, so the notice also ends if the game's time is slowed or stopped.
    co_await WaitForSecondsRealtime{kNoFighterNoticeSeconds};
    World::Current().LoadScene("Launcher");
}

Routine GameSceneLauncher::EquipPlayerWeapon(Ref<PlayerCtrl> player) {
    GM& gm = *GM::Instance();
    int weaponId = gm.getWeapon ? gm.tryWeaponId : GameData::Instance().data.weaponId;
    // A negative saved id means no weapon; a trial weapon's id is not put to this test.
    if (!gm.getWeapon && weaponId < 0) co_return;
    co_await WaitForSeconds{kWeaponDelay};
    auto load = GameLoader::Instance().LoadWeapon(weaponId);
    co_await load;
    if (!player) co_return;
    GameObject* weapon = load->Result() ? load->Result()->Instantiate() : nullptr;
    // A failed load and a template without WponLogicBase both end in the branch below, which
    // removes whatever was instantiated.
    auto* logic = weapon ? weapon->GetComponent<WponLogicBase>() : nullptr;
    if (!logic) {
        Log::Error("launcher: weapon ", weaponId, " did not load; the player starts unarmed");
        if (weapon) World::Current().Destroy(weapon);
        co_return;
    }
    weapon->transform()->SetPosition(player->JointComp.Root.trans->position());
    // Equip has to wait until the fighter is initialised, which may take several frames. Either
    // object can be destroyed by then, so both are held by Ref and tested before use.
    Ref<WponLogicBase> held(logic);
    while (player && !player->Initialised()) co_await WaitForEndOfFrame{};
    if (player && held) held->Equip(*player);
}

Routine GameSceneLauncher::GiveRandomWeapon(Ref<PlayerCtrl> ctrl) {
    // Zero is the empty draw; 1 to 4 are used directly as weapon ids.
    int w = Random::RangeInclusive(0, 4);
    if (w == 0 || !GameData::Instance().data.guideIsOk) co_return;
    auto load = GameLoader::Instance().LoadWeapon(w);
    co_await load;
    if (!load->Result() || !ctrl) co_return;
    // The weapon is only placed at the fighter's root joint, not equipped.
    load->Result()->Instantiate()->transform()->SetPosition(ctrl->JointComp.Root.trans->position());
}

Routine GameSceneLauncher::BossEnlarge(Ref<PlayerCtrl> boss) {
    co_await WaitForSeconds{1};
    if (!boss) co_return;
    GameObject* o = boss->gameObject();
    o->transform()->SetLocalScale(Vec3::One() * kBossScale);
    // Anchors are scaled along with the body, inactive parts included: an anchor at (0, 0.3, 0)
    // moves to (0, 0.6, 0).
    for (ConfigurableJoint* joint : o->GetComponentsInChildren<ConfigurableJoint>(true))
        joint->SetConnectedAnchor(joint->connectedAnchor() * kBossScale);
    auto bodies = o->GetComponentsInChildren<Rigidbody>(true);
    // Counting from 1 leaves the first body found at its full mass; the others are halved, for
    // example from 4 to 2.
    for (std::size_t k = 1; k < bodies.size(); ++k) bodies[k]->SetMass(bodies[k]->mass() / 2);
    boss->DoubleStrength();
    Log::Info("初始号2222222222222");
}

KNOCKABOUT_COMPONENT(GameSceneLauncher) {
    r.Field("_playerCount", &GameSceneLauncher::_playerCount).Field("_myPlayerId", &GameSceneLauncher::_myPlayerId);
}

}  // namespace knockabout
