/*
 * Decides how a round ends and carries the ending out. CheckGameEnd, TimeOut and LeaveRound lead
 * to OnWin or OnLose, which set isGameEnd, count the game and open the results page. That flag is
 * the shared latch: each way in checks it first, so a round is won or lost once. ResetRound clears
 * it for the next round.
 */
#include "engine/scene/World.h"
#include "game/body/FightRules.h"
#include "game/core/EventCenter.h"
#include "game/core/GM.h"
#include "game/core/GameData.h"
#include "game/fighter/PlayerCtrl.h"
#include "game/input/InputManager.h"
#include "game/match/OutfitManager.h"
#include "game/match/PlayerManager.h"
#include "game/match/SlowMotion.h"
#include "game/services/Tarvo.h"
#include "game/ui/UIManager.h"

namespace knockabout {

namespace {

constexpr float kWinSlowMotionScale = 0.1f;
constexpr float kWinSlowMotionSeconds = 2;    // real time
constexpr float kDisableDelay = 0.5f;         // s of game time after the results page opens

PlayerCtrl* MainPlayer() {
    PlayerManager* players = PlayerManager::Instance();
    return players ? players->mainPlayer.Get() : nullptr;
}

// A fighter with no health, or no total to divide by, has a share of 0; 30 of 120 gives 0.25.
float HealthShare(const PlayerCtrl& ctrl) {
    if (ctrl.HP() <= 0 || ctrl.TotalHP() <= 0) return 0;
    return static_cast<float>(ctrl.HP()) / static_cast<float>(ctrl.TotalHP());
}

void DropInput() {
    if (InputManager::HasInstance()) InputManager::Instance()->CleanAction();
}

// The round is over on screen: the fighters go and the screen recording stops.
void DisableFighters() {
    if (PlayerManager* players = PlayerManager::Instance()) players->DisablePlayers();
    Tarvo::Instance().EndRecord();
}

}  // namespace

void GM::CheckGameEnd() {
    PlayerCtrl* role = MainPlayer();
    // A player who is down cannot win here, even when the last opponent falls too.
    if (isGameEnd || !role || role->HP() <= 0) return;
    for (const Ref<PlayerCtrl>& ref : PlayerManager::Instance()->PlayerList)
        if (PlayerCtrl* ctrl = ref.Get(); ctrl && ctrl != role && ctrl->HP() > 0) return;
    StartRoutine(OnWin());
}

void GM::TimeOut() {
    if (isGameEnd) return;
    PlayerCtrl* role = MainPlayer();
    if (!role) {
        Log::Error("TimeOut: the fight has no player's fighter");
        return;
    }
    // A knocked-out player has lost, whatever his opponents have left.
    if (role->HP() <= 0) {
        isWin = false;
        OnLose();
        return;
    }
    float share = HealthShare(*role);
    for (const Ref<PlayerCtrl>& ref : PlayerManager::Instance()->PlayerList) {
        PlayerCtrl* ctrl = ref.Get();
        // Shares are compared, not points, and only a strictly larger one beats the player: 50 of
        // 100 against 60 of 120 is a tie at 0.5, which counts as a win.
        if (ctrl && ctrl != role && HealthShare(*ctrl) > share) {
            isWin = false;
            OnLose();
            return;
        }
    }
    isWin = true;
    StartRoutine(OnWin());
}

// Only swaps the pages and leaves isGameEnd unset, so the round is still open; OnLose closes the
// lose page when it ends.
void GM::PlayerDie() {
    if (isGameEnd) return;
    UIManager* ui = UIManager::instance();
    ui->ClosePage(PageType::control);
    ui->OpenPage(PageType::lose);
}

Routine GM::OnWin() {
    if (isGameEnd) co_return;
    isWin = true;
    // Set before the first wait, so that another ending arriving during the slow motion returns at
    // its own check.
    isGameEnd = true;
    _gameTimes += 1;
    SlowMotion::Begin(kWinSlowMotionScale);
    // Real time is needed because the clock is slowed: two seconds of game time at a tenth of the
    // speed would last twenty.
    co_await WaitForSecondsRealtime{kWinSlowMotionSeconds};
    SlowMotion::End();
    DropInput();
    OpenResultsPage();
    co_await WaitForSeconds{kDisableDelay};
    DisableFighters();
}

void GM::OnLose() {
    if (isGameEnd) return;
    isWin = false;
    isGameEnd = true;
    _gameTimes += 1;
    DropInput();
    UIManager::instance()->ClosePage(PageType::lose);
    OpenResultsPage();
    DisableFighters();
}

void GM::LeaveRound() {
    if (isGameEnd) return;
    // Leaving the guide is neither a win nor a loss: it skips the results page and the game count
    // and goes straight back to the launcher scene.
    if (FightRules::IsGuide()) {
        DropInput();
        DisableFighters();
        UIManager::instance()->ClosePage(PageType::guide);
        ResetRound();
        engine::World::Current().LoadScene("Launcher");
        return;
    }
    // Set before the broadcast, so that listeners to the rank change already see that the player
    // has left.
    playerLeft = true;
    EventCenter::Broadcast(CustomEventType::OnRankChange);
    OnLose();
}

void GM::OpenResultsPage() {
    int level = GameData::Instance().data.level;
    // With an interval of 3, level 6 opens getgold and level 7 settle. An interval of 0 turns the
    // bonus off and keeps the remainder from dividing by zero.
    bool bonus = ShowGetGoldInterval > 0 && level % ShowGetGoldInterval == 0;
    UIManager::instance()->OpenPage(bonus ? PageType::getgold : PageType::settle);
}

void GM::NextLevel() {
    GameData::Instance().data.level += 1;
    ResetRound();
}

void GM::ResetRound() {
    // While this flag stays set, the end checks return at once and a waiting mode does not start.
    isGameEnd = false;
    playerLeft = false;
    playerNames.clear();
    playerCoin.clear();
    if (OutfitManager::HasInstance()) OutfitManager::Instance()->ClearData();
}

}  // namespace knockabout
