/*
 * Plays the matchmaking sequence and then loads the fight. OnShow starts DoMatchThing, which runs
 * the card strip and the arena picker alongside the lobby counter but waits for the counter alone.
 * When the lobby is full, NextScene sets isMatchDone, the flag that ends the other loops, and
 * loads the arena held in mapRandomNum, or the guide scene while the tutorial is unfinished.
 */
#include "game/ui/pages/UI_Match.h"

#include "engine/core/Random.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Template.h"
#include "engine/scene/Time.h"
#include "game/core/GM.h"
#include "game/core/GameLoader.h"
#include "game/services/Analytics.h"
#include "game/ui/pages/UI_Main.h"
#include "game/core/GameData.h"

namespace knockabout {

using namespace engine;

namespace {

// Ten picks half a second apart take about 5 seconds. A lobby that fills sooner cuts them short.
constexpr int kFlickers = 10;
constexpr float kFlickerSeconds = 0.5f;
constexpr float kLobbyFullWait = 0.5f;  // s after the last fighter joined
constexpr float kStripSpeed = 20;       // canvas units per frame at the target frame rate
constexpr int kFirstCards = 5, kCardEvery = 15;

// The tutorial's lobby fills only as far as its one-opponent fight.
int LobbySize() {
    return GameData::Instance().data.guideIsOk ? GM::Instance()->maxPlayer : GameLoader::kGuideSceneFighters;
}

}  // namespace

void UI_Match::Awake() {
    BaseWindow::Awake();
    Analytics::UI("Loading");
}

void UI_Match::OnShow() {
    // Reset before the routines start, because their loops test this flag and would end at once if
    // it were still set.
    isMatchDone = false;
    StartRoutine(DoMatchThing());
    ShowCount(1);
}

void UI_Match::ShowCount(int count) {
    if (ui_num_text) ui_num_text->text = std::to_string(count) + "/" + std::to_string(LobbySize());
}

std::string UI_Match::GetRandomName() {
    std::string name = UI_Main::GetRandomName();
    Log::Info(name, "名字");
    return name;
}

std::vector<std::shared_ptr<const ui::Sprite>> UI_Match::Pictures() const {
    std::vector<std::shared_ptr<const ui::Sprite>> pictures;
    if (!ui_sprite_holder) return pictures;
    Transform* holder = ui_sprite_holder->transform();
    for (int i = 0; i < holder->childCount(); ++i)
        if (auto* image = holder->GetChild(i)->GetComponent<ui::Image>()) pictures.push_back(image->sprite());
    return pictures;
}

Routine UI_Match::DoMatchThing() {
    StartRoutine(ScrollMaps());
    StartRoutine(MatchMap());
    co_await CountPlayerNum();
    NextScene();
}

Routine UI_Match::CountPlayerNum() {
    GM& gm = *GM::Instance();
    const int size = LobbySize();
    // The count starts at 1 for the player. A lobby of 4 runs the loop three times, shows 2, 3 and
    // 4, and adds three names.
    int count = 1, i = 1;
    while (i < size && !isMatchDone) {
        // A random pause of 0 to 0.49 seconds before each opponent.
        co_await WaitForSeconds{static_cast<float>(Random::RangeInclusive(0, 49)) / 100};
        count += 1;
        ShowCount(count);
        std::string name = GetRandomName();
        if (ui_name_text) ui_name_text->text = name;
        gm.playerNames.push_back(name);
        i += 1;
    }
    if (i >= size) co_await WaitForSeconds{kLobbyFullWait};
}

Routine UI_Match::MatchMap() {
    Log::Info("开始匹配地图");
    auto pictures = Pictures();
    for (int n = 0; n < kFlickers && !isMatchDone; ++n) {
        Log::Info("fff11");
        // The pick counts even when no picture exists for it, since NextScene reads the number and
        // not the image.
        mapRandomNum = Random::RangeInclusive(0, kArenas - 1);
        if (mapRandomNum < static_cast<int>(pictures.size()) && ui_top_map_img) ui_top_map_img->SetSprite(pictures[mapRandomNum]);
        co_await WaitForSeconds{kFlickerSeconds};
    }
}

// Cards are added on the first five frames and then every fifteenth, each at the head of the
// strip, while the strip slides down.
Routine UI_Match::ScrollMaps() {
    auto pictures = Pictures();
    Transform* strip = ui_back_maps ? ui_back_maps->transform() : nullptr;
    Transform* card = strip ? strip->Find("oneMap") : nullptr;
    // A missing strip also leaves card null, so one test covers both. Without pictures the
    // remainder used to choose a card's image would divide by zero.
    if (!card || pictures.empty()) {
        Log::Warning("window UI_Match,can not find：", "oneMap");
        co_return;
    }
    int count = 0, mapIndex = 0;
    for (bool first = true; !isMatchDone; first = false) {
        if (!first) {
            Vec3 p = strip->position();
            // Scaling by the real frame time keeps the speed even: with a target of 60, the strip
            // moves 20 units in a 1/60 second frame and 40 in a 1/30 second one.
            p.y -= kStripSpeed * static_cast<float>(Time::TargetFrameRate()) * Time::DeltaTime();
            strip->SetPosition(p);
        }
        count += 1;
        // Cards come at counts 1 to 5, then 15, 30, 45. With three pictures the first five show 0,
        // 1, 2, 0, 1.
        if (count <= kFirstCards || count % kCardEvery == 0) {
            GameObject* copy = Templates::Clone(card->gameObject(), strip);
            copy->transform()->SetLocalScale(Vec3::One());
            copy->transform()->SetAsFirstSibling();
            copy->SetActive(true);
            if (Transform* img = copy->transform()->Find("map_mask/map_img"))
                if (auto* image = img->GetComponent<ui::Image>()) image->SetSprite(pictures[mapIndex % pictures.size()]);
            mapIndex += 1;
        }
        co_await WaitForEndOfFrame{};
    }
}

void UI_Match::NextScene() {
    // Set before loading, so MatchMap makes no further pick. Arenas count from 0 here and from 1
    // in LoadGameScene.
    isMatchDone = true;
    // Until the tutorial is done every fight is the tutorial's.
    if (GameData::Instance().data.guideIsOk)
        GameLoader::Instance().LoadGameScene(mapRandomNum + 1);
    else
        GameLoader::Instance().LoadGuideScene();
}

KNOCKABOUT_COMPONENT(UI_Match) {
    r.Base<BaseWindow>()
        .Field("ui_name_text", &UI_Match::ui_name_text)
        .Field("ui_num_text", &UI_Match::ui_num_text)
        .Field("ui_top_map_img", &UI_Match::ui_top_map_img)
        .Field("ui_sprite_holder", &UI_Match::ui_sprite_holder)
        .Field("ui_back_maps", &UI_Match::ui_back_maps)
        .Field("isMatchDone", &UI_Match::isMatchDone)
        .Field("mapRandomNum", &UI_Match::mapRandomNum);
}

}  // namespace knockabout
