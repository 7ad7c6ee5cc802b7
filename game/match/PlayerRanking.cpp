/*
 * Shows the fighters' standings in a column of bars. Start collects the child objects as bars, and
 * RefreshRank, run then and on each OnRankChange event, sorts GM's score table into them: fighters
 * still in by descending score, then those who are out, also by score. It also writes the player's
 * place to GM and keeps the shown order in barSequence, from which Standings builds its text.
 */
#include "game/match/PlayerRanking.h"

#include "engine/scene/Registry.h"
#include "engine/ui/Text.h"
#include "game/core/EventCenter.h"
#include "game/core/GM.h"
#include "game/fighter/PlayerCtrl.h"

namespace knockabout {

using namespace engine;

namespace {

struct Entry {
    PlayerCtrl* ctrl;
    int score;
    bool out;  // knocked out, or the player who left the round
};

// Before the first entry with a lower count, so equal counts keep their order.
void InsertByScore(std::vector<Entry>& list, Entry e) {
    // With scores 5 and 3 in the list, a new 3 goes to the end and a new 4 between them.
    auto at = list.begin();
    while (at != list.end() && at->score >= e.score) ++at;
    list.insert(at, e);
}

void SetText(Transform* bar, const char* child, const std::string& text) {
    if (Transform* t = bar->Find(child))
        if (auto* label = t->GetComponent<ui::Text>()) label->text = text;
}

void Show(Transform* bar, const char* child, bool shown) {
    if (Transform* t = bar->Find(child)) t->gameObject()->SetActive(shown);
}

// Registering and removing both use this, so they name the same object and method.
CallBack<> RankCallback(PlayerRanking* ranking) { return CallBack<>(ranking, &PlayerRanking::RefreshRank); }

}  // namespace

void PlayerRanking::Awake() { EventCenter::AddListener(CustomEventType::OnRankChange, RankCallback(this)); }

// In the destructor rather than OnDestroy: a world torn down as a whole skips OnDestroy, and the
// global bus must not keep calling a ranking that is gone.
PlayerRanking::~PlayerRanking() { EventCenter::RemoveListener(CustomEventType::OnRankChange, RankCallback(this)); }

void PlayerRanking::Start() {
    playerBars.clear();
    for (int i = 0; i < transform()->childCount(); ++i) {
        GameObject* bar = transform()->GetChild(i)->gameObject();
        // Bars start hidden; RefreshRank shows as many as there are fighters.
        bar->SetActive(false);
        playerBars.emplace_back(bar);
    }
    RefreshRank();
}

void PlayerRanking::RefreshRank() {
    GM& gm = *GM::Instance();
    std::vector<Entry> standing, out;
    for (const auto& [ref, score] : gm._playerScore) {
        PlayerCtrl* ctrl = ref.Get();
        if (!ctrl) continue;
        // The player counts as out after leaving the round, even if his fighter has not died.
        const bool isOut = ctrl->_isDie || (ctrl->IsRole && gm.playerLeft);
        InsertByScore(isOut ? out : standing, {ctrl, score, isOut});
    }
    // Appending keeps those who are out below everyone still in: a fighter out with 9 ranks under
    // one standing with 0.
    standing.insert(standing.end(), out.begin(), out.end());
    barSequence.clear();
    for (std::size_t a = 0; a < playerBars.size(); ++a) {
        GameObject* bar = playerBars[a].Get();
        if (!bar) continue;
        // Spare bars are hidden; if there are more fighters than bars, the lowest get none.
        if (a >= standing.size()) {
            bar->SetActive(false);
            continue;
        }
        const Entry& e = standing[a];
        barSequence.emplace_back(e.ctrl);
        bar->SetActive(true);
        Transform* t = bar->transform();
        SetText(t, "name_text", e.ctrl->playerName);
        SetText(t, "score_text", std::to_string(e.score));
        Show(t, "rank", !e.out);
        Show(t, "die_bg", e.out);
        Show(t, "die_icon", e.out);
        // Ranks count from 1, so the top bar gives 1.
        if (e.ctrl->IsRole) gm.mainPlayerRank = static_cast<int>(a) + 1;
    }
}

std::vector<std::string> PlayerRanking::Standings() const {
    GM& gm = *GM::Instance();
    std::vector<std::string> out;
    for (const Ref<PlayerCtrl>& ref : barSequence) {
        PlayerCtrl* ctrl = ref.Get();
        if (!ctrl) continue;
        // The bars may be older than the score table, so a fighter no longer in it is listed with
        // 0.
        auto score = gm._playerScore.find(ref);
        out.push_back(ctrl->playerName + ":" + std::to_string(score == gm._playerScore.end() ? 0 : score->second) +
                      (ctrl->_isDie ? ":out" : ""));
    }
    return out;
}

KNOCKABOUT_COMPONENT(PlayerRanking) {
    r.ReadOnly("standings", &PlayerRanking::Standings).Method("RefreshRank", &PlayerRanking::RefreshRank);
}

}  // namespace knockabout
